#include "platform/backend/sdl/cursor_set.h"

#include <SDL2/SDL_events.h>

namespace backend {

namespace {

SDL_SystemCursor system_cursor(CursorShape shape) {
    switch (shape) {
        case CursorShape::Wait:
            return SDL_SYSTEM_CURSOR_WAIT;
        case CursorShape::IBeam:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case CursorShape::Cross:
            return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case CursorShape::SizeAll:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        case CursorShape::SizeNWSE:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
        case CursorShape::SizeNESW:
            return SDL_SYSTEM_CURSOR_SIZENESW;
        case CursorShape::SizeWE:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorShape::SizeNS:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorShape::Arrow:
        case CursorShape::UpArrow:
            break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

CursorSet::~CursorSet() {
    for (SDL_Cursor* c : cursors_)
        if (c) SDL_FreeCursor(c);
}

void CursorSet::show(CursorShape shape, bool visible) {
    if (visible != visible_) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        visible_ = visible;
    }
    int i = static_cast<int>(shape);
    if (!visible || i == current_ || i < 0 || i >= kShapes) return;
    if (!cursors_[i]) cursors_[i] = SDL_CreateSystemCursor(system_cursor(shape));
    if (!cursors_[i]) return;
    SDL_SetCursor(cursors_[i]);
    current_ = i;
}

}  // namespace backend
