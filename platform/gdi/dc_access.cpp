/*
 * Resolves handles through the ObjectTable singleton: DCs by kind, and the pen, brush and font a
 * DC names, falling back to the stock object when the stored handle no longer names an object of
 * that kind. find_brush also answers handles below kFirstHandle as solid system-colour brushes,
 * using the callback given to set_system_colors.
 */
#include "platform/gdi/dc_access.h"

#include <memory>
#include <vector>

#include "platform/gdi/device.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/stock_objects.h"

namespace gdi {

namespace {

template <class T>
T& selected(HANDLE h, ObjectKind kind, int fallback) {
    ObjectTable& table = ObjectTable::instance();
    // The fallback dereferences the stock lookup with no check, so each stock object must exist
    // with the right kind.
    if (T* o = table.find_as<T>(h, kind)) return *o;
    return *table.find_as<T>(stock_object(fallback), kind);
}

}  // namespace

DeviceContext* find_dc(HDC hdc) {
    return ObjectTable::instance().find_as<DeviceContext>(hdc, ObjectKind::DeviceContext);
}

void select_defaults(DeviceContext& dc) {
    dc.state().pen = stock_object(BLACK_PEN);
    dc.state().brush = stock_object(WHITE_BRUSH);
    dc.state().font = stock_object(SYSTEM_FONT);
}

Pen& selected_pen(DeviceContext& dc) {
    return selected<Pen>(dc.state().pen, ObjectKind::Pen, BLACK_PEN);
}

Brush& selected_brush(DeviceContext& dc) {
    return selected<Brush>(dc.state().brush, ObjectKind::Brush, WHITE_BRUSH);
}

Font& selected_font(DeviceContext& dc) {
    return selected<Font>(dc.state().font, ObjectKind::Font, SYSTEM_FONT);
}

namespace {
COLORREF (*system_colour)(int) = nullptr;
}  // namespace

void set_system_colors(COLORREF (*colour_of)(int index)) {
    system_colour = colour_of;
}

Brush* find_brush(HBRUSH hbr) {
    if (hbr > 0 && hbr < ObjectTable::kFirstHandle) {
        if (!system_colour) return nullptr;
        // One brush per index, recoloured on each use as the scheme may change.
        static std::vector<std::unique_ptr<Brush>> brushes(ObjectTable::kFirstHandle);
        std::unique_ptr<Brush>& b = brushes[hbr];
        // Handle h reads colour index h-1, and the colour is masked to its low 24 bits.
        b = std::make_unique<Brush>(LOGBRUSH{BS_SOLID, system_colour(hbr - 1) & 0xFFFFFF, 0});
        return b.get();
    }
    return ObjectTable::instance().find_as<Brush>(hbr, ObjectKind::Brush);
}

Rect surface_rect(const DeviceContext& dc, const RECT& r) {
    // The rectangle is normalised before conversion, so swapped edges still give a positive-size
    // surface rectangle.
    return dc.to_surface(Rect{r.left, r.top, r.right, r.bottom}.normalized());
}

}  // namespace gdi
