// The kinds of packet of the desktop protocol and how each travels, made from
// their one declaration in frame_kinds.def.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace desktop {

// How a kind of packet travels (see frame_kinds.def).
enum class FrameRoute : std::uint8_t {
    kAsk,     // program -> desktop, which answers
    kPost,    // program -> desktop -> the window's program, unanswered by it
    kCall,    // program -> desktop -> the target's program, whose answer comes back
    kAnswer,  // both ways
    kTell,    // desktop -> program only
};

enum class FrameKind : std::uint8_t {
#define DESKTOP_FRAME(kind, number, route) k##kind = number,
#include "platform/desktop/frame_kinds.def"
};

struct FrameKindInfo {
    FrameKind kind;
    std::string_view name;
    FrameRoute route;
};

// Every kind, in the order of the declaration.
inline constexpr std::array kFrameKinds = {
#define DESKTOP_FRAME(kind, number, route) FrameKindInfo{FrameKind::k##kind, #kind, route},
#include "platform/desktop/frame_kinds.def"
};

// The declaration of the kind numbered `number`, or nullopt for a number that
// is no kind.
constexpr std::optional<FrameKindInfo> frame_kind_info(std::uint8_t number) {
    for (const auto& info : kFrameKinds) {
        if (static_cast<std::uint8_t>(info.kind) == number) return info;
    }
    return std::nullopt;
}

constexpr FrameRoute route_of(FrameKind kind) {
    return frame_kind_info(static_cast<std::uint8_t>(kind))->route;
}

// Whether a program may send the kind to the desktop.
constexpr bool reaches_desktop(FrameKind kind) {
    return route_of(kind) != FrameRoute::kTell;
}

// Whether the desktop passes the kind on to a program that serves it.
constexpr bool served_by_program(FrameKind kind) {
    FrameRoute route = route_of(kind);
    return route == FrameRoute::kPost || route == FrameRoute::kCall;
}

namespace frame_kinds_check {
constexpr bool numbers_are_unique_and_not_zero() {
    for (std::size_t i = 0; i < kFrameKinds.size(); ++i) {
        if (static_cast<std::uint8_t>(kFrameKinds[i].kind) == 0) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (kFrameKinds[i].kind == kFrameKinds[j].kind) return false;
        }
    }
    return true;
}
static_assert(numbers_are_unique_and_not_zero(), "two frame kinds share a number, or one is 0");
}  // namespace frame_kinds_check

}  // namespace desktop
