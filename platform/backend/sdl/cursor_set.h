// The desktop's mouse cursors for the layer's cursor shapes.
#pragma once

#include <SDL2/SDL_mouse.h>

#include <array>

#include "platform/backend/screen.h"

#pragma GCC visibility push(default)

namespace backend {

class CursorSet {
public:
    CursorSet() = default;
    ~CursorSet();
    CursorSet(const CursorSet&) = delete;
    CursorSet& operator=(const CursorSet&) = delete;

    // Shows `shape` (made on first use), or hides the cursor.
    void show(PointerShape shape, bool visible);

private:
    static constexpr int kShapes = static_cast<int>(PointerShape::SizeNS) + 1;
    std::array<SDL_Cursor*, kShapes> cursors_{};
    int current_ = -1;
    bool visible_ = true;
};

}  // namespace backend

#pragma GCC visibility pop
