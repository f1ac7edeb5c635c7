#include "platform/desktop/frame.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace desktop {

namespace {

struct Header {
    std::uint8_t kind;
    std::uint8_t pad;
    std::uint16_t hwnd;
    std::uint16_t msg;
    std::uint16_t wparam;
    std::uint32_t id;
    std::uint32_t lparam;
    std::uint32_t a;
    std::uint32_t b;
};

}  // namespace

std::string Frame::encode() const {
    Header h{static_cast<std::uint8_t>(kind), 0, hwnd, msg, wparam, id, lparam, a, b};
    std::string out(sizeof h, '\0');
    std::memcpy(out.data(), &h, sizeof h);
    out.append(text.substr(0, kMaxText));
    return out;
}

std::optional<Frame> Frame::decode(std::string_view bytes) {
    Header h;
    if (bytes.size() < sizeof h || bytes.size() > sizeof h + kMaxText) return std::nullopt;
    std::memcpy(&h, bytes.data(), sizeof h);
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
    f.text.assign(bytes.substr(sizeof h));
    return f;
}

bool send_frame(int fd, const Frame& frame) {
    std::string bytes = frame.encode();
    for (;;) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(bytes.size())) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

std::optional<Frame> receive_frame(int fd, bool wait, bool& hung_up) {
    static thread_local std::vector<char> buffer(sizeof(Header) + Frame::kMaxText + 1);
    for (;;) {
        ssize_t n = ::recv(fd, buffer.data(), buffer.size(), wait ? 0 : MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::nullopt;
        if (n <= 0) {
            hung_up = true;
            return std::nullopt;
        }
        auto frame = Frame::decode(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        if (!frame) hung_up = true;
        return frame;
    }
}

}  // namespace desktop
