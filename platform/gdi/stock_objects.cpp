/*
 * Builds the stock pens, brushes and fonts on first request and caches their handles. stock_object
 * checks the index, asks make for a fresh object, marks it as stock and adds it to the object
 * table; later calls answer the cached handle. SYSTEM_FONT and DEVICE_DEFAULT_FONT get the same
 * LOGFONT but separate objects and handles.
 */
#include "platform/gdi/stock_objects.h"

#include <array>
#include <cstring>
#include <memory>

#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/pen.h"

namespace gdi {

namespace {

std::unique_ptr<Object> brush(UINT style, COLORREF color) {
    // Stock brushes carry a zero hatch.
    return std::make_unique<Brush>(LOGBRUSH{style, color, 0});
}

std::unique_ptr<Object> pen(UINT style, COLORREF color) {
    // Every stock pen is one unit wide.
    return std::make_unique<Pen>(LOGPEN{style, POINT{1, 0}, color});
}

// The stock fonts at the sizes of the period's VGA display fonts.
std::unique_ptr<Object> font(const char* face, int height, int width, int weight, int pitch) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = static_cast<BYTE>(pitch);
    // Copying at most LF_FACESIZE - 1 bytes leaves the last byte as the zero from the
    // value-initialised lf, so the face name is always terminated.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return std::make_unique<Font>(lf);
}

std::unique_ptr<Object> make(int index) {
    switch (index) {
        case WHITE_BRUSH:
            return brush(BS_SOLID, RGB(255, 255, 255));
        case LTGRAY_BRUSH:
            return brush(BS_SOLID, RGB(192, 192, 192));
        case GRAY_BRUSH:
            return brush(BS_SOLID, RGB(128, 128, 128));
        case DKGRAY_BRUSH:
            return brush(BS_SOLID, RGB(64, 64, 64));
        case BLACK_BRUSH:
            return brush(BS_SOLID, RGB(0, 0, 0));
        case NULL_BRUSH:
            return brush(BS_NULL, 0);
        case WHITE_PEN:
            return pen(PS_SOLID, RGB(255, 255, 255));
        case BLACK_PEN:
            return pen(PS_SOLID, RGB(0, 0, 0));
        case NULL_PEN:
            return pen(PS_NULL, 0);
        case OEM_FIXED_FONT:
            return font("Terminal", 12, 8, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        case ANSI_FIXED_FONT:
            return font("Courier", 13, 8, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        case ANSI_VAR_FONT:
            return font("Helv", 13, 0, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
            return font("System", 16, 0, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
        case SYSTEM_FIXED_FONT:
            return font("Fixedsys", 16, 8, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        default:
            // Indexes in range with no stock object answer null.
            return nullptr;
    }
}

}  // namespace

HANDLE stock_object(int index) {
    // Indexed directly by stock index, 0 to SYSTEM_FIXED_FONT; a 0 entry means not made yet.
    static std::array<HANDLE, SYSTEM_FIXED_FONT + 1> handles{};
    if (index < 0 || index > SYSTEM_FIXED_FONT) return 0;
    if (handles[index] == 0) {
        std::unique_ptr<Object> object = make(index);
        // Nothing is cached for a gap in the range, so it answers 0 on each call.
        if (!object) return 0;
        // The object is marked as stock before the table takes ownership of it.
        object->set_stock();
        handles[index] = ObjectTable::instance().add(std::move(object));
    }
    return handles[index];
}

}  // namespace gdi
