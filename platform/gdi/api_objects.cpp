// Pens, brushes and fonts: making, selecting, describing and deleting them.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/gdi/dc_access.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/stock_objects.h"
#include "win/gdi.h"

using gdi::ObjectKind;
using gdi::ObjectTable;

namespace {

// A DC still pointing at a deleted object falls back to the stock default, so
// deleting a selected object is harmless (if unwise).
int copy_out(const void* from, int size, int cbBuffer, void* to) {
    // A null buffer asks for the size: GetObject(pen, 0, nullptr) answers sizeof(LOGPEN).
    if (!to) return size;
    // A smaller buffer gets a truncated copy; a zero or negative size copies nothing and answers
    // 0.
    int n = std::min(size, cbBuffer);
    if (n <= 0) return 0;
    std::memcpy(to, from, static_cast<std::size_t>(n));
    return n;
}

}  // namespace

HGDIOBJ GetStockObject(int nIndex) {
    return gdi::stock_object(nIndex);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hObject) {
    gdi::DeviceContext* dc = gdi::find_dc(hdc);
    gdi::Object* o = ObjectTable::instance().find(hObject);
    if (!dc || !o) return 0;
    // `slot` points into the DC's current state, so the selection applies to that state directly.
    HANDLE* slot = nullptr;
    switch (o->kind()) {
        case ObjectKind::Pen:
            slot = &dc->state().pen;
            break;
        case ObjectKind::Brush:
            slot = &dc->state().brush;
            break;
        case ObjectKind::Font:
            slot = &dc->state().font;
            break;
        default:
            // Only pens, brushes and fonts can be selected; any other kind answers 0 and leaves
            // the DC unchanged.
            return 0;
    }
    HANDLE old = *slot;
    *slot = hObject;
    // The previously selected handle is answered, so the caller can select it back later.
    return old;
}

BOOL DeleteObject(HGDIOBJ hObject) {
    gdi::Object* o = ObjectTable::instance().find(hObject);
    if (!o) return FALSE;
    if (o->kind() != ObjectKind::Pen && o->kind() != ObjectKind::Brush &&
        o->kind() != ObjectKind::Font) {
        return FALSE;
    }
    // Deleting a stock object reports success but keeps it in the table.
    if (o->stock()) return TRUE;
    return ObjectTable::instance().remove(hObject) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ hObject, int cbBuffer, void* lpObject) {
    gdi::Object* o = ObjectTable::instance().find(hObject);
    if (!o) return 0;
    switch (o->kind()) {
        case ObjectKind::Pen: {
            // The cast relies on the kind tag checked by the switch.
            const LOGPEN& l = static_cast<gdi::Pen*>(o)->log();
            return copy_out(&l, sizeof l, cbBuffer, lpObject);
        }
        case ObjectKind::Brush: {
            const LOGBRUSH& l = static_cast<gdi::Brush*>(o)->log();
            return copy_out(&l, sizeof l, cbBuffer, lpObject);
        }
        case ObjectKind::Font: {
            const LOGFONT& l = static_cast<gdi::Font*>(o)->log();
            return copy_out(&l, sizeof l, cbBuffer, lpObject);
        }
        default:
            return 0;
    }
}

HPEN CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    // A negative width becomes 0 and the colour loses its high byte; the width is carried in the x
    // of the POINT.
    LOGPEN l{static_cast<UINT>(nPenStyle), POINT{std::max(nWidth, 0), 0}, crColor & 0xFFFFFF};
    return CreatePenIndirect(&l);
}

HPEN CreatePenIndirect(const LOGPEN* lplgpn) {
    // Styles numbered above PS_INSIDEFRAME are refused.
    if (!lplgpn || lplgpn->lopnStyle > PS_INSIDEFRAME) return 0;
    return ObjectTable::instance().add(std::make_unique<gdi::Pen>(*lplgpn));
}

HBRUSH CreateSolidBrush(COLORREF crColor) {
    LOGBRUSH l{BS_SOLID, crColor & 0xFFFFFF, 0};
    return CreateBrushIndirect(&l);
}

HBRUSH CreateHatchBrush(int nIndex, COLORREF crColor) {
    // Hatch indexes outside HS_HORIZONTAL through HS_DIAGCROSS are refused.
    if (nIndex < HS_HORIZONTAL || nIndex > HS_DIAGCROSS) return 0;
    LOGBRUSH l{BS_HATCHED, crColor & 0xFFFFFF, nIndex};
    return CreateBrushIndirect(&l);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lplb) {
    if (!lplb) return 0;
    // Only solid, null and hatched brushes can be made; any other style answers 0.
    if (lplb->lbStyle != BS_SOLID && lplb->lbStyle != BS_NULL && lplb->lbStyle != BS_HATCHED) {
        return 0;
    }
    if (lplb->lbStyle == BS_HATCHED &&
        (lplb->lbHatch < HS_HORIZONTAL || lplb->lbHatch > HS_DIAGCROSS)) {
        return 0;
    }
    return ObjectTable::instance().add(std::make_unique<gdi::Brush>(*lplb));
}

HFONT CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight,
                 BYTE fbItalic, BYTE fbUnderline, BYTE fbStrikeOut, BYTE fbCharSet,
                 BYTE fbOutputPrecision, BYTE fbClipPrecision, BYTE fbQuality,
                 BYTE fbPitchAndFamily, LPCSTR lpszFace) {
    // Zero-initialized, so the face name is empty when no face is given.
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = fnWeight;
    lf.lfItalic = fbItalic;
    lf.lfUnderline = fbUnderline;
    lf.lfStrikeOut = fbStrikeOut;
    lf.lfCharSet = fbCharSet;
    lf.lfOutPrecision = fbOutputPrecision;
    lf.lfClipPrecision = fbClipPrecision;
    lf.lfQuality = fbQuality;
    lf.lfPitchAndFamily = fbPitchAndFamily;
    // Copying at most LF_FACESIZE−1 characters leaves the last byte as the zero from `lf{}`, so
    // even a truncated name stays terminated.
    if (lpszFace) std::strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

HFONT CreateFontIndirect(const LOGFONT* lplf) {
    if (!lplf) return 0;
    // The font is made from a copy of the LOGFONT; nothing checks its fields.
    return ObjectTable::instance().add(std::make_unique<gdi::Font>(*lplf));
}
