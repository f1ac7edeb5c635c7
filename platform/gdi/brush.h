// A brush: how areas are filled (solid, hatched or not at all).
#pragma once

#include "platform/gdi/object.h"
#include "win/gdi.h"

namespace gdi {

class Brush : public Object {
public:
    explicit Brush(const LOGBRUSH& log) : Object(ObjectKind::Brush), log_(log) {}
    const LOGBRUSH& log() const { return log_; }
    bool null() const { return log_.lbStyle == BS_NULL; }

private:
    LOGBRUSH log_;
};

}  // namespace gdi
