/*
 * Maps the layer's pointer shapes onto SDL's system cursors. Each cursor is made on its first show
 * and kept until the set is destroyed. show tracks the visibility and the current shape, so a
 * repeated call with the same arguments makes no SDL call.
 */
#include "platform/backend/sdl/cursor_set.h"

#include <SDL2/SDL_events.h>

namespace backend {

namespace {

// Arrow and UpArrow fall out of the switch to the arrow cursor; UpArrow has no system cursor of
// its own here.
SDL_SystemCursor system_cursor(PointerShape shape) {
    switch (shape) {
        case PointerShape::Wait:
            return SDL_SYSTEM_CURSOR_WAIT;
        case PointerShape::IBeam:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case PointerShape::Cross:
            return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case PointerShape::SizeAll:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        case PointerShape::SizeNWSE:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
        case PointerShape::SizeNESW:
            return SDL_SYSTEM_CURSOR_SIZENESW;
        case PointerShape::SizeWE:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case PointerShape::SizeNS:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case PointerShape::Arrow:
        case PointerShape::UpArrow:
            break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

CursorSet::~CursorSet() {
    for (SDL_Cursor* c : cursors_)
        if (c) SDL_FreeCursor(c);
}

void CursorSet::show(PointerShape shape, bool visible) {
    if (visible != visible_) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        visible_ = visible;
    }
    int i = static_cast<int>(shape);
    // While hidden the shape is left unchanged. A shape past SizeNS is ignored. Showing the same
    // shape again after a hide needs no SDL_SetCursor, because current_ was kept.
    if (!visible || i == current_ || i < 0 || i >= kShapes) return;
    if (!cursors_[i]) cursors_[i] = SDL_CreateSystemCursor(system_cursor(shape));
    // A failed creation leaves the slot null and current_ unchanged, so the next call tries again.
    if (!cursors_[i]) return;
    SDL_SetCursor(cursors_[i]);
    current_ = i;
}

}  // namespace backend
