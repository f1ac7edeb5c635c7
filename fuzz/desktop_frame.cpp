// The desktop's packets from a program: decoding (and encoding back), and
// the desktop server taking a run of them from one connection. The server
// must survive anything a program sends and keep serving the others.
//
// Input: packets, each a 16-bit little-endian length and that many bytes,
// sent on a connection that has already said hello.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "platform/desktop/frame.h"
#include "platform/desktop/server.h"
#include "support/sandbox.h"

namespace {

std::string socket_path() {
    return fuzz::Sandbox::get().home() + "/../run/fuzz.sock";
}

void start_server() {
    static bool started = false;
    if (started) return;
    started = true;
    const std::string path = socket_path();
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        std::perror("fuzz: desktop socket");
        std::abort();
    }
    desktop::Server::Options options;
    options.socket_path = path;
    static desktop::Server* server = new desktop::Server(fd, options);  // serves for the run
    std::thread([] { server->run(); }).detach();
}

int connect_to_server() {
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path().c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
    return fd;
}

// The answer to `f` on `fd`, waiting at most five seconds.
std::optional<desktop::Frame> call(int fd, const desktop::Frame& f) {
    if (!desktop::send_frame(fd, f)) return std::nullopt;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1) {
            std::fprintf(stderr, "fuzz: no answer to packet %u in five seconds\n", f.id);
            return std::nullopt;
        }
        bool hung_up = false;
        auto got = desktop::receive_frame(fd, false, hung_up);
        if (hung_up) {
            std::fprintf(stderr, "fuzz: the desktop hung up on packet %u\n", f.id);
            return std::nullopt;
        }
        if (got && got->id == f.id) return got;
    }
}

int hello(std::uint32_t id) {
    int fd = connect_to_server();
    desktop::Frame f;
    f.kind = desktop::FrameKind::kHello;
    f.id = id;
    f.a = static_cast<std::uint32_t>(::getpid());
    f.b = desktop::kProtocolVersion;
    if (!call(fd, f)) std::abort();
    return fd;
}

void drain(int fd) {
    char buffer[0x11000];
    while (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}

void round_trip(std::string_view packet) {
    auto f = desktop::Frame::decode(packet);
    if (!f) return;
    // Every byte comes back, the sender's processor in the header included.
    if (f->encode() != packet) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    start_server();
    static int watcher = hello(1);  // another program, which must be served throughout
    const int fd = hello(2);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (rest.size() >= 2) {
        std::size_t length = static_cast<std::uint8_t>(rest[0]) |
                             (static_cast<std::size_t>(static_cast<std::uint8_t>(rest[1])) << 8);
        rest.remove_prefix(2);
        const std::string_view packet = rest.substr(0, length);
        rest.remove_prefix(packet.size());
        round_trip(packet);
        if (::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0) break;
        drain(fd);
    }
    ::close(fd);
    // What reached the other program (broadcasts, say) is read, as a program
    // does: the server takes one that never reads for dead.
    drain(watcher);
    static std::uint32_t id = 100;
    desktop::Frame ping;
    ping.kind = desktop::FrameKind::kAtomFind;
    ping.id = ++id;
    ping.text = "still serving";
    if (!call(watcher, ping)) std::abort();  // the server went away or hangs
    return 0;
}
