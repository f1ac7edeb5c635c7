/*
 * Creates and queries device contexts and icons held in the ObjectTable singleton. Every DC passes
 * through add_dc, which selects the default pen, brush and font before the table hands out its
 * handle. The handle-taking functions look up the DC first and answer false, nullptr or an empty
 * value when the handle names no DC. A measuring DC has no surface and an empty clip but uses the
 * display's caps.
 */
#include "platform/gdi/device.h"

#include <memory>
#include <vector>

#include "platform/gdi/dc_access.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/object_table.h"

namespace gdi {

namespace {

HDC add_dc(std::unique_ptr<DeviceContext> dc) {
    select_defaults(*dc);
    return ObjectTable::instance().add(std::move(dc));
}

}  // namespace

HDC create_device_dc(Surface* surface, Point origin, const Region& clip, const DeviceCaps& caps) {
    return add_dc(std::make_unique<DeviceContext>(surface, origin, clip, caps, false));
}

HDC create_dc(Surface* surface, Point origin, const Region& clip) {
    return create_device_dc(surface, origin, clip, display_caps());
}

HDC create_measuring_dc() {
    return add_dc(
        std::make_unique<DeviceContext>(nullptr, Point{}, Region{}, display_caps(), false));
}

bool set_dc_origin(HDC hdc, Point origin) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return false;
    dc->set_origin(origin);
    return true;
}

bool set_dc_clip(HDC hdc, const Region& clip) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return false;
    dc->set_base_clip(clip);
    return true;
}

Surface* dc_surface(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? dc->surface() : nullptr;
}

Region dc_clip(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? dc->effective_clip() : Region{};
}

bool is_dc(HDC hdc) {
    return find_dc(hdc) != nullptr;
}

bool delete_dc(HDC hdc) {
    // The kind check comes first, so a handle naming some other object kind is never removed here.
    if (!find_dc(hdc)) return false;
    return ObjectTable::instance().remove(hdc);
}

HICON create_icon(int width, int height, const std::uint32_t* argb) {
    // Each side must be from 1 to 256. The pixels are copied, with width*height computed in
    // size_t, so the caller's buffer need not outlive the call.
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || !argb) return 0;
    std::vector<std::uint32_t> pixels(argb, argb + static_cast<std::size_t>(width) * height);
    return ObjectTable::instance().add(std::make_unique<Icon>(width, height, std::move(pixels)));
}

bool destroy_icon(HICON icon) {
    // The handle must name an Icon before removal, so other objects are left alone.
    if (!ObjectTable::instance().find_as<Icon>(icon, ObjectKind::Icon)) return false;
    return ObjectTable::instance().remove(icon);
}

Point icon_size(HICON icon) {
    const Icon* i = ObjectTable::instance().find_as<Icon>(icon, ObjectKind::Icon);
    // A handle that names no icon answers a zero size.
    return i ? Point{i->width(), i->height()} : Point{};
}

}  // namespace gdi
