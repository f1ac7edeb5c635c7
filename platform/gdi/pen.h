// A pen: how lines and shape outlines are drawn.
#pragma once

#include "platform/gdi/object.h"
#include "win/gdi.h"

namespace gdi {

class Pen : public Object {
public:
    explicit Pen(const LOGPEN& log) : Object(ObjectKind::Pen), log_(log) {}
    const LOGPEN& log() const { return log_; }
    // Line width in pixels (at least 1).
    int width() const { return log_.lopnWidth.x > 1 ? log_.lopnWidth.x : 1; }
    bool null() const { return log_.lopnStyle == PS_NULL; }

private:
    LOGPEN log_;
};

}  // namespace gdi
