// One packet of the desktop protocol. Every packet has the same fixed fields
// and an optional text; each kind says which fields it uses (frame_kinds.def).
// Packets travel over SOCK_SEQPACKET sockets, so one send is one packet.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/frame_kinds.h"

#pragma GCC visibility push(default)

namespace desktop {

// The version of this protocol; a server refuses programs of another one.
inline constexpr std::uint32_t kProtocolVersion = 1;

// b of an answer that the desktop made up because the peer had gone.
inline constexpr std::uint32_t kDeadPeer = 1;
// b of a program's answer to a send passed to it directly for a window it
// does not own (any more): the sender asks the desktop instead.
inline constexpr std::uint32_t kNotMine = 2;

struct Frame {
    FrameKind kind = FrameKind::kAnswer;
    std::uint32_t id = 0;
    std::uint16_t hwnd = 0;
    std::uint16_t msg = 0;
    std::uint16_t wparam = 0;
    std::uint32_t lparam = 0;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    // The processor the sender ran on when it sent the packet, plus one (0:
    // not told). A program waiting for a peer that runs on another processor
    // looks for its packet a moment before sleeping (see Client).
    std::uint8_t cpu = 0;
    std::string text;

    // The largest text a frame carries (a whole data segment fits).
    static constexpr std::size_t kMaxText = 0x10000 + 1024;

    // Answers the bytes of this frame as sent on the wire.
    std::string encode() const;

    // Parses one packet; nullopt when it is too short, too long or of an
    // unknown kind.
    static std::optional<Frame> decode(std::string_view bytes);
};

// The processor this thread runs on, plus one (0 when not known), for
// Frame::cpu.
std::uint8_t current_cpu();

// Sends one frame as one packet, built in place (no copy of the frame is
// made), with `flags` besides MSG_NOSIGNAL; answers the bytes sent, or -1 with
// errno set (EAGAIN: MSG_DONTWAIT and no room).
ssize_t send_packet(int fd, const Frame& frame, int flags);

// Sends one frame on a blocking socket; false when the peer is gone.
bool send_frame(int fd, const Frame& frame);

// Sends one frame with a descriptor `passed` (SCM_RIGHTS) on a non-blocking
// socket: 1 sent, 0 it would block, -1 the peer is gone.
int send_frame_passing(int fd, const std::string& bytes, int passed);

// Receives one frame. `wait` false answers nullopt at once when none is
// ready. Sets `hung_up` when the peer has gone (or sent garbage). A
// descriptor passed with the packet goes to `*passed` when given (else it is
// closed); -1 when none came.
std::optional<Frame> receive_frame(int fd, bool wait, bool& hung_up, int* passed = nullptr);

}  // namespace desktop

#pragma GCC visibility pop
