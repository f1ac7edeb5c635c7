// The stock pens, brushes and fonts every program shares.
#pragma once

#include "win/types.h"

namespace gdi {

// Answers the handle of stock object `index` (WHITE_BRUSH .. SYSTEM_FIXED_FONT),
// making it on first use, or 0 for an unknown index.
HANDLE stock_object(int index);

}  // namespace gdi
