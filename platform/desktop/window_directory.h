// The desktop's directory of window handles: which program owns each
// handle, and the class and title of every published top-level window.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

namespace desktop {

// One published top-level window as other programs see it.
struct WindowEntry {
    std::uint16_t handle = 0;
    std::uint32_t owner = 0;  // the connection of the program that owns it
    std::string class_name;
    std::string title;
};

class WindowDirectory {
public:
    // The broadcast handle; never given to a window.
    static constexpr std::uint16_t kBroadcast = 0xFFFF;

    // Hands out a handle unique in the desktop, owned by `owner`. Handles are
    // not reused until the numbering wraps. Answers 0 when all are taken.
    std::uint16_t allocate(std::uint32_t owner);

    // Gives back `handle` (and unpublishes it) if `owner` owns it.
    void release(std::uint16_t handle, std::uint32_t owner);

    // Publishes `handle` of `owner` as a top-level window; answers false when
    // the handle is not that owner's.
    bool publish(std::uint16_t handle, std::uint32_t owner, std::string_view class_name,
                 std::string_view title);

    // Keeps the title of a published window current.
    void retitle(std::uint16_t handle, std::uint32_t owner, std::string_view title);

    // Takes a window out of the published list (the handle stays allocated).
    void unpublish(std::uint16_t handle, std::uint32_t owner);

    // The first published window, in the order of publication, whose class
    // and title match (without regard to case); a missing criterion matches
    // every window. Answers 0 when none matches.
    std::uint16_t find(const std::optional<std::string>& class_name,
                       const std::optional<std::string>& title) const;

    // The owner of an allocated handle, or nullopt.
    std::optional<std::uint32_t> owner_of(std::uint16_t handle) const;

    // The published entry for `handle`, or nullptr.
    const WindowEntry* published(std::uint16_t handle) const;

    // Every published window, in the order of publication.
    std::vector<WindowEntry> list() const;

    // Forgets every handle of `owner` (a program that has gone).
    void remove_owner(std::uint32_t owner);

private:
    std::map<std::uint16_t, std::uint32_t> owners_;
    std::vector<WindowEntry> published_;  // in order of publication
    std::uint16_t next_ = kFirstHandle;
    static constexpr std::uint16_t kFirstHandle = 0x0100;
};

}  // namespace desktop

#pragma GCC visibility pop
