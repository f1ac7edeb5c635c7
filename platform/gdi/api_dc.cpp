// Device contexts: making and deleting them, saved states, capabilities,
// origins, attributes and clipping.
#include <strings.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "platform/gdi/dc_access.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/printer_device.h"
#include "win/gdi.h"

using gdi::DeviceContext;
using gdi::find_dc;

namespace {

// Makes a DC that the program owns and must delete: a measuring DC with the
// display's capabilities.
HDC make_app_dc() {
    // A null surface, a zero origin and an empty base region make a DC that only measures.
    // GetClipBox answers the device's whole area for such a DC.
    auto dc = std::make_unique<DeviceContext>(nullptr, gdi::Point{}, gdi::Region{},
                                              gdi::display_caps(), true);
    // Defaults are selected before the DC goes into the table, so it is complete by the time its
    // handle exists.
    gdi::select_defaults(*dc);
    return gdi::ObjectTable::instance().add(std::move(dc));
}

bool is_display(LPCSTR driver) {
    if (!driver) return false;
    std::string_view d(driver);
    // The size test makes the match exact as well as case-free: "display" matches, but "DISPLAY1"
    // does not, although strncasecmp over 7 characters alone would accept it.
    return d.size() == 7 && strncasecmp(driver, "DISPLAY", 7) == 0;
}

// Makes a DC for the printer of driver `driver`, or answers 0 when the
// driver cannot be loaded or the device opened.
HDC make_printer_dc(LPCSTR driver, LPCSTR device, LPCSTR port, const void* init, bool info) {
    if (!driver) return 0;
    auto printer =
        gdi::PrinterDevice::open(driver, device, port, static_cast<const DEVMODE*>(init), info);
    if (!printer) return 0;
    // The printer's page becomes the DC's base clip region.
    auto dc = std::make_unique<DeviceContext>(nullptr, gdi::Point{}, gdi::Region(printer->page()),
                                              printer->device_caps(), true);
    gdi::select_defaults(*dc);
    dc->set_printer(printer);
    HDC made = gdi::ObjectTable::instance().add(std::move(dc));
    // The printer learns its DC handle only after the table has issued it.
    printer->set_hdc(made);
    return made;
}

DWORD pack(gdi::Point p) {
    // x goes in the low word and y in the high word, each cut to 16 bits. For example, (-1, 2)
    // packs to 0x0002FFFF.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

// Answers the kind of a DC's clip region, from the program's point of view.
int clip_kind(const DeviceContext& dc) {
    gdi::Region clip = dc.effective_clip();
    if (clip.empty()) return NULLREGION;
    // One rectangle counts as SIMPLEREGION; two or more count as COMPLEXREGION.
    return clip.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Answers the DC's current clip in device units (the program's clip, or its
// own visible area when none was set).
gdi::Region device_clip(const DeviceContext& dc) {
    if (dc.state().clip) return *dc.state().clip;
    gdi::Region r = dc.base_clip();
    // The base clip is shifted by the negative origin so that it is in the same device units as a
    // clip the program has set.
    r.offset(-dc.origin().x, -dc.origin().y);
    return r;
}

gdi::Rect device_rect(const DeviceContext& dc, int l, int t, int r, int b) {
    gdi::Point a = dc.to_device(l, t);
    gdi::Point z = dc.to_device(r, b);
    // Normalizing lets reversed corners (right < left) still describe the same area.
    return gdi::Rect{a.x, a.y, z.x, z.y}.normalized();
}

}  // namespace

HDC CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput, const void* lpInitData) {
    // A display DC is a measuring DC with no surface of its own.
    if (is_display(lpszDriver)) return make_app_dc();
    return make_printer_dc(lpszDriver, lpszDevice, lpszOutput, lpInitData, false);
}

HDC CreateIC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput, const void* lpInitData) {
    if (is_display(lpszDriver)) return make_app_dc();
    // The final `true` asks for an information context rather than a drawing DC.
    return make_printer_dc(lpszDriver, lpszDevice, lpszOutput, lpInitData, true);
}

HDC CreateCompatibleDC(HDC hdc) {
    // A zero handle is accepted; an unknown non-zero handle fails. Nothing is taken from `hdc`:
    // the new DC always has the display's capabilities.
    if (hdc != 0 && !find_dc(hdc)) return 0;
    HDC made = make_app_dc();
    return made;
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    // Only DCs created for the program can be deleted here; any other DC answers FALSE.
    if (!dc || !dc->owned_by_app()) return FALSE;
    return gdi::ObjectTable::instance().remove(hdc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? dc->save() : 0;
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
    DeviceContext* dc = find_dc(hdc);
    // The DC's own restore decides which levels are valid; an unknown DC answers FALSE.
    return dc && dc->restore(nSavedDC) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC hdc, int nIndex) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return 0;
    const gdi::DeviceCaps& c = dc->caps();
    // Most answers come from the DC's capabilities. The rest are fixed numbers, and an unknown
    // index answers 0.
    switch (nIndex) {
        case DRIVERVERSION:
            return 0x0300;
        case TECHNOLOGY:
            return c.technology;
        case HORZSIZE:
            return c.width_mm();
        case VERTSIZE:
            return c.height_mm();
        case HORZRES:
            return c.width;
        case VERTRES:
            return c.height;
        case BITSPIXEL:
            return c.bits_per_pixel;
        case PLANES:
            return c.planes;
        case NUMBRUSHES:
            return -1;
        case NUMPENS:
            return -1;
        case NUMFONTS:
            return 6;
        case NUMCOLORS:
            return c.num_colors;
        case ASPECTX:
            return c.aspect_x;
        case ASPECTY:
            return c.aspect_y;
        case ASPECTXY:
            return c.aspect_xy;
        case LOGPIXELSX:
            return c.logpixels_x;
        case LOGPIXELSY:
            return c.logpixels_y;
        case RASTERCAPS:
            return c.raster_caps;
        case CLIPCAPS:
            return 1;
        case COLORRES:
            return 24;
        default:
            return 0;
    }
}

int SetMapMode(HDC hdc, int nMapMode) {
    DeviceContext* dc = find_dc(hdc);
    // Only MM_TEXT is accepted, so logical units always equal device units shifted by the origins.
    // Any other mode answers 0 and leaves the DC unchanged.
    if (!dc || nMapMode != MM_TEXT) return 0;
    int old = dc->state().map_mode;
    dc->state().map_mode = nMapMode;
    return old;
}

int GetMapMode(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? dc->state().map_mode : 0;
}

DWORD SetViewportOrg(HDC hdc, int x, int y) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return 0;
    // The old origin is packed before it is overwritten, so the caller receives the previous
    // value.
    DWORD old = pack(dc->state().viewport_origin);
    dc->state().viewport_origin = {x, y};
    return old;
}

DWORD SetWindowOrg(HDC hdc, int x, int y) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return 0;
    DWORD old = pack(dc->state().window_origin);
    dc->state().window_origin = {x, y};
    return old;
}

DWORD GetViewportOrg(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? pack(dc->state().viewport_origin) : 0;
}

DWORD GetWindowOrg(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? pack(dc->state().window_origin) : 0;
}

COLORREF SetTextColor(HDC hdc, COLORREF crColor) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->state().text_color;
    // The mask drops the high byte, so a stored colour is always a plain RGB value.
    dc->state().text_color = crColor & 0xFFFFFF;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? dc->state().text_color : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF crColor) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->state().bk_color;
    dc->state().bk_color = crColor & 0xFFFFFF;
    return old;
}

COLORREF GetBkColor(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? dc->state().bk_color : CLR_INVALID;
}

int SetBkMode(HDC hdc, int fnBkMode) {
    DeviceContext* dc = find_dc(hdc);
    // Any mode other than OPAQUE or TRANSPARENT fails with 0 and leaves the DC unchanged.
    if (!dc || (fnBkMode != OPAQUE && fnBkMode != TRANSPARENT)) return 0;
    int old = dc->state().bk_mode;
    dc->state().bk_mode = fnBkMode;
    return old;
}

int GetBkMode(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? dc->state().bk_mode : 0;
}

int SetROP2(HDC hdc, int fnDrawMode) {
    DeviceContext* dc = find_dc(hdc);
    // Out-of-range drawing modes fail with 0 and leave the DC unchanged.
    if (!dc || fnDrawMode < R2_BLACK || fnDrawMode > R2_WHITE) return 0;
    int old = dc->state().rop2;
    dc->state().rop2 = fnDrawMode;
    return old;
}

int GetROP2(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? dc->state().rop2 : 0;
}

UINT SetTextAlign(HDC hdc, UINT fuAlign) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return 0;
    UINT old = dc->state().text_align;
    // Stored as given, without checks.
    dc->state().text_align = fuAlign;
    return old;
}

UINT GetTextAlign(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? dc->state().text_align : 0;
}

int IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return ERROR;
    // When the program has set no clip yet, the DC's visible area is the starting point, so the
    // first call narrows that area.
    gdi::Region clip = device_clip(*dc);
    clip.intersect(device_rect(*dc, nLeftRect, nTopRect, nRightRect, nBottomRect));
    // The result becomes the program's clip, replacing any earlier one.
    dc->state().clip = clip;
    return clip_kind(*dc);
}

int ExcludeClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return ERROR;
    gdi::Region clip = device_clip(*dc);
    // Subtracting can split the region into several rectangles, which clip_kind then reports as
    // COMPLEXREGION.
    clip.subtract(device_rect(*dc, nLeftRect, nTopRect, nRightRect, nBottomRect));
    dc->state().clip = clip;
    return clip_kind(*dc);
}

int GetClipBox(HDC hdc, RECT* lprc) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc || !lprc) return ERROR;
    gdi::Rect box = dc->effective_clip().bounds();
    if (!dc->surface()) {
        // A measuring DC has no surface: answer the device's whole area.
        box = {0, 0, dc->caps().width, dc->caps().height};
        if (dc->state().clip) box = box.intersect(dc->state().clip->bounds());
    } else {
        // For a surface DC, the bounds are shifted from surface pixels back to device units.
        box = box.offset(-dc->origin().x, -dc->origin().y);
    }
    // Back to logical units.
    const gdi::DcState& s = dc->state();
    // Device to logical: with viewport origin (10,10) and window origin (0,0), the offset is −10,
    // so a device left edge of 10 becomes logical 0.
    box = box.offset(s.window_origin.x - s.viewport_origin.x,
                     s.window_origin.y - s.viewport_origin.y);
    // An empty box is answered as all zeros.
    if (box.empty()) box = {};
    *lprc = {box.left, box.top, box.right, box.bottom};
    // A measuring DC has no effective clip of its own, so it answers from the box alone.
    if (!dc->surface()) return box.empty() ? NULLREGION : SIMPLEREGION;
    return clip_kind(*dc);
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return FALSE;
    // The point is mapped to surface pixels, the units the effective clip uses.
    gdi::Point p = dc->to_surface(x, y);
    return dc->effective_clip().contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* lprc) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc || !lprc) return FALSE;
    // The rectangle is mapped to surface pixels, the units the effective clip uses.
    return dc->effective_clip().intersects(gdi::surface_rect(*dc, *lprc)) ? TRUE : FALSE;
}
