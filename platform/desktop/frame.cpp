/*
 * Packs a Frame into one packet as a fixed Header copied byte for byte, followed by at most
 * kMaxText bytes of text, and unpacks it again. encode and send_packet produce the same bytes;
 * send_packet points at the header and the text in place rather than copying them. decode rejects
 * a packet of the wrong length or of an unknown kind. send_frame_passing adds one descriptor by
 * SCM_RIGHTS, and receive_frame reads into a per-thread buffer, hands on the first passed
 * descriptor and closes any others.
 */
#include "platform/desktop/frame.h"

#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace desktop {

namespace {

// Travels as raw host-order bytes, so both ends need the same layout; with natural alignment this
// field order leaves no padding, which makes the header 24 bytes.
struct Header {
    std::uint8_t kind;
    std::uint8_t cpu;
    std::uint16_t hwnd;
    std::uint16_t msg;
    std::uint16_t wparam;
    std::uint32_t id;
    std::uint32_t lparam;
    std::uint32_t a;
    std::uint32_t b;
};

Header header_of(const Frame& f) {
    return Header{static_cast<std::uint8_t>(f.kind),
                  f.cpu,
                  f.hwnd,
                  f.msg,
                  f.wparam,
                  f.id,
                  f.lparam,
                  f.a,
                  f.b};
}

}  // namespace

std::string Frame::encode() const {
    Header h = header_of(*this);
    std::string out(sizeof h, '\0');
    std::memcpy(out.data(), &h, sizeof h);
    out.append(text.substr(0, kMaxText));
    return out;
}

std::optional<Frame> Frame::decode(std::string_view bytes) {
    Header h;
    if (bytes.size() < sizeof h || bytes.size() > sizeof h + kMaxText) return std::nullopt;
    std::memcpy(&h, bytes.data(), sizeof h);
    // A kind byte that no declaration uses rejects the whole packet; this includes 0, which no
    // kind may have.
    if (!frame_kind_info(h.kind)) return std::nullopt;
    Frame f;
    f.kind = static_cast<FrameKind>(h.kind);
    f.id = h.id;
    f.hwnd = h.hwnd;
    f.msg = h.msg;
    f.wparam = h.wparam;
    f.lparam = h.lparam;
    f.a = h.a;
    f.b = h.b;
    f.cpu = h.cpu;
    f.text.assign(bytes.substr(sizeof h));
    return f;
}

std::uint8_t current_cpu() {
    int cpu = ::sched_getcpu();
    // sched_getcpu answers -1 on failure. Processor 0 goes out as 1 because 0 means not told.
    // Processors from 255 up would overflow the byte after adding one, so they go out as 0.
    return cpu >= 0 && cpu < 255 ? static_cast<std::uint8_t>(cpu + 1) : 0;
}

ssize_t send_packet(int fd, const Frame& frame, int flags) {
    Header h = header_of(frame);
    std::size_t text = std::min(frame.text.size(), Frame::kMaxText);
    iovec io[2] = {{&h, sizeof h}, {const_cast<char*>(frame.text.data()), text}};
    msghdr message{};
    message.msg_iov = io;
    message.msg_iovlen = text == 0 ? 1 : 2;
    for (;;) {
        ssize_t n = ::sendmsg(fd, &message, flags | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return n;
        if (n == static_cast<ssize_t>(sizeof h + text)) return n;
        errno = EMSGSIZE;  // a packet is sent whole or not at all
        return -1;
    }
}

bool send_frame(int fd, const Frame& frame) {
    return send_packet(fd, frame, 0) >= 0;
}

// `bytes` is an already encoded frame. The receiver gets its own copy of `passed`, and `passed`
// stays open here.
int send_frame_passing(int fd, const std::string& bytes, int passed) {
    iovec io{const_cast<char*>(bytes.data()), bytes.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &passed, sizeof(int));
    for (;;) {
        ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        // Only a whole send answers 1; a short count answers -1, as does any error other than
        // EINTR or EAGAIN.
        if (n == static_cast<ssize_t>(bytes.size())) return 1;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
        return -1;
    }
}

std::optional<Frame> receive_frame(int fd, bool wait, bool& hung_up, int* passed) {
    // The buffer is one byte larger than the largest valid frame. An oversized packet then arrives
    // cut to this size, and decode rejects it instead of accepting a truncated frame.
    static thread_local std::vector<char> buffer(sizeof(Header) + Frame::kMaxText + 1);
    if (passed) *passed = -1;
    for (;;) {
        iovec io{buffer.data(), buffer.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        // Received descriptors are close-on-exec from the start, so none leaks into a program this
        // one starts.
        ssize_t n = ::recvmsg(fd, &message, (wait ? 0 : MSG_DONTWAIT) | MSG_CMSG_CLOEXEC);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::nullopt;
        if (n <= 0) {
            hung_up = true;
            return std::nullopt;
        }
        // Every descriptor received is open in this process, so each one not handed to *passed is
        // closed here.
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
            std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (std::size_t i = 0; i < count; ++i) {
                int received;
                std::memcpy(&received, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
                if (passed && *passed < 0) {
                    *passed = received;
                } else {
                    ::close(received);
                }
            }
        }
        auto frame = Frame::decode(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        // A malformed packet counts as a hang-up, so the caller drops the peer.
        if (!frame) hung_up = true;
        return frame;
    }
}

}  // namespace desktop
