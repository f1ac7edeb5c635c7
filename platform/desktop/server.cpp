/*
 * Runs one desktop's server loop. Each round polls the stop eventfd, the listening socket and
 * every program's connection. It accepts peers of the same user, reads their packets into
 * handle(), which dispatches to the on_ handlers named in frame_kinds.def, and sends replies from
 * a backlog kept for each connection. A connection marked dead is dropped within the round.
 * Waiting callers get kDeadPeer, and its atom references, windows, instances, links and orphaned
 * classes go with it. With a lock path, the loop ends on its own after linger_ms without programs.
 */
#include "platform/desktop/server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/desktop/ansi_fold.h"
#include "platform/desktop/clipboard_file.h"

namespace desktop {

namespace {

// Once a connection's backlog reaches this many packets, queue() marks it dead instead of adding
// more.
constexpr std::size_t kMaxBacklog = 100000;  // packets waiting for one program

}  // namespace

Server::Server(int listen_fd, Options options)
    : listen_fd_(listen_fd),
      stop_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      options_(std::move(options)) {
    // The listener must not block, so accept_connection() can loop until accept4 fails with an
    // empty queue.
    int flags = ::fcntl(listen_fd_, F_GETFL);
    ::fcntl(listen_fd_, F_SETFL, flags | O_NONBLOCK);
}

Server::~Server() {
    for (auto& [n, c] : connections_)
        ::close(c.fd);
    ::close(listen_fd_);
    ::close(stop_fd_);
}

void Server::stop() {
    std::uint64_t one = 1;
    // Any write makes the eventfd readable, which wakes poll() in run() through fds[0] and makes
    // it return.
    [[maybe_unused]] auto n = ::write(stop_fd_, &one, sizeof one);
}

void Server::run() {
    using Clock = std::chrono::steady_clock;
    auto idle_since = Clock::now();
    for (;;) {
        // The poll list is rebuilt each round: index 0 is the stop eventfd, index 1 the listener,
        // and index i+2 the connection numbered order[i].
        std::vector<pollfd> fds;
        fds.push_back({stop_fd_, POLLIN, 0});
        fds.push_back({listen_fd_, POLLIN, 0});
        std::vector<std::uint32_t> order;
        for (auto& [number, c] : connections_) {
            short events = POLLIN;
            // POLLOUT is asked only while a backlog waits, else poll() would return at once every
            // round.
            if (!c.out.empty()) events |= POLLOUT;
            fds.push_back({c.fd, events, 0});
            order.push_back(number);
        }
        int timeout = -1;
        bool may_end = !options_.lock_path.empty() && connections_.empty();
        if (may_end) {
            auto waited =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - idle_since);
            // The timeout is the linger time left, for example 2000 - 1500 = 500 ms, never below
            // 0. Without a lock path, or with programs connected, poll() waits without a limit.
            timeout = std::max<int>(0, options_.linger_ms - static_cast<int>(waited.count()));
        }
        int ready = ::poll(fds.data(), fds.size(), timeout);
        // An interrupted poll goes on to the checks below; any other error ends run().
        if (ready < 0 && errno != EINTR) return;
        if (ready == 0 && may_end) {
            // If a connection is pending, the linger clock starts over and the loop keeps serving.
            if (idle_exit()) return;
            idle_since = Clock::now();
            continue;
        }
        // The stop request is seen before any accept or read, so no more work is done after it.
        if (fds[0].revents) return;
        if (fds[1].revents & POLLIN) accept_connection();
        // Programs that hung up go first (after their last packets), so that
        // whoever asks after a death in the same round sees it.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < order.size(); ++i) {
                // A connection dropped in the first pass is no longer found in the second.
                auto it = connections_.find(order[i]);
                if (it == connections_.end()) continue;
                Connection& c = it->second;
                short revents = fds[i + 2].revents;
                bool hung_up = (revents & (POLLHUP | POLLERR)) != 0;
                if (hung_up != (pass == 0)) continue;
                // The backlog is flushed before reading, so the replies that reading queues go
                // behind older packets.
                if (revents & POLLOUT) flush(c);
                if (revents & (POLLIN | POLLHUP | POLLERR)) read_connection(c);
                if (c.dead) {
                    // drop() runs before erase because it still reads this entry's calls and
                    // references and looks up other connections.
                    drop(c);
                    connections_.erase(it);
                }
            }
        }
        // This sweep takes the connections that were marked dead outside their own turn, for
        // example by an overflowing backlog or a failed send while another program was handled.
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (it->second.dead) {
                drop(it->second);
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
        // Any round that ends with no programs restarts the linger, so it counts from the latest
        // such round.
        if (connections_.empty()) idle_since = Clock::now();
    }
}

bool Server::idle_exit() {
    // The exclusive flock makes programs that take the lock to connect wait, so a connection
    // either is already pending or finds the socket gone.
    int lock = ::open(options_.lock_path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (lock < 0) return true;  // the desktop's folder has gone: nobody can connect
    ::flock(lock, LOCK_EX);
    pollfd p{listen_fd_, POLLIN, 0};
    // The zero-timeout poll checks, under the lock, whether a connection arrived after the idle
    // timeout.
    bool pending = ::poll(&p, 1, 0) > 0;
    if (!pending) {
        ::unlink(options_.socket_path.c_str());
        if (options_.remove_folder) {
            ::unlink(options_.lock_path.c_str());
            // The folder is everything before the last slash of the socket path. Without a slash,
            // only the socket and the lock are removed.
            auto slash = options_.socket_path.rfind('/');
            if (slash != std::string::npos) {
                const std::string folder = options_.socket_path.substr(0, slash);
                ClipboardFile::remove_files(folder);
                ::rmdir(folder.c_str());
            }
        }
    }
    ::close(lock);
    return !pending;
}

void Server::accept_connection() {
    for (;;) {
        // The loop ends when accept4 fails, which on the nonblocking listener includes an empty
        // queue.
        int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        auto credentials = options_.credentials(fd);
        if (!credentials || !credentials->same_user()) {
            Frame refused;
            refused.kind = FrameKind::kRefused;
            refused.text = "the desktop belongs to another user";
            std::string bytes = refused.encode();
            // The refusal is sent once, without waiting, and its result is ignored before the
            // descriptor is closed.
            [[maybe_unused]] auto n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            ::close(fd);
            continue;
        }
        Connection c;
        // Numbers start at 1, so 0 stays free as the owner of a reserved instance.
        c.number = next_connection_++;
        c.fd = fd;
        c.pid = credentials->pid;
        connections_.emplace(c.number, std::move(c));
    }
}

void Server::read_connection(Connection& c) {
    // At most 64 packets per round keeps one busy program from holding up the others. A packet
    // read together with a hang-up is still handled.
    for (int i = 0; i < 64 && !c.dead; ++i) {
        bool hung_up = false;
        auto frame = receive_frame(c.fd, false, hung_up);
        if (hung_up) c.dead = true;
        if (!frame) return;
        handle(c, *frame);
    }
}

void Server::queue(Connection& c, const Frame& f, int passed) {
    // queue() owns `passed`: it closes the descriptor here when nothing is queued, or flush()
    // closes it after its packet is sent.
    if (c.dead) {
        if (passed >= 0) ::close(passed);
        return;
    }
    // A program that stopped reading long ago is taken for dead rather than
    // letting its backlog grow without end.
    if (c.out.size() >= kMaxBacklog) {
        c.dead = true;
        clear_out(c);
        if (passed >= 0) ::close(passed);
        return;
    }
    Frame stamped = f;
    stamped.cpu = current_cpu();
    c.out.push_back(Outgoing{stamped.encode(), passed});
    // The packet is sent at once when it can be. Only what remains waits for POLLOUT.
    flush(c);
}

void Server::clear_out(Connection& c) {
    for (auto& o : c.out) {
        if (o.passed >= 0) ::close(o.passed);
    }
    c.out.clear();
}

void Server::flush(Connection& c) {
    while (!c.out.empty()) {
        Outgoing& o = c.out.front();
        int sent;
        if (o.passed >= 0) {
            sent = send_frame_passing(c.fd, o.bytes, o.passed);
        } else {
            ssize_t n = ::send(c.fd, o.bytes.data(), o.bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            sent = n >= 0 ? 1 : (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
        }
        // A packet that would block stays at the front and is sent again on the next POLLOUT,
        // which keeps the order.
        if (sent == 0) return;
        if (sent < 0) {
            c.dead = true;
            clear_out(c);
            return;
        }
        if (o.passed >= 0) ::close(o.passed);
        c.out.pop_front();
    }
}

void Server::answer(Connection& c, std::uint32_t id, std::uint32_t a, std::uint32_t b,
                    std::string text) {
    Frame f;
    f.kind = FrameKind::kAnswer;
    f.id = id;
    f.a = a;
    f.b = b;
    f.text = std::move(text);
    queue(c, f);
}

void Server::forward_call(Connection& c, const Frame& f, std::optional<std::uint32_t> target) {
    auto it = target ? connections_.find(*target) : connections_.end();
    if (it == connections_.end() || it->second.dead) {
        answer(c, f.id, 0, kDeadPeer);
        return;
    }
    Frame call = f;
    // The call gets a server-wide id, so calls from different callers with equal ids never collide
    // in the target's calls map. PendingCall keeps the caller's own id for on_answer().
    call.id = next_call_++;
    it->second.calls[call.id] = PendingCall{c.number, f.id};
    queue(it->second, call);
}

void Server::handle(Connection& c, const Frame& f) {
    switch (f.kind) {
#define DESKTOP_HANDLE(kind, handler) \
    case FrameKind::k##kind:          \
        on_##handler(c, f);           \
        break;
#define DESKTOP_ASK(kind, number, handler, request, answer) DESKTOP_HANDLE(kind, handler)
#define DESKTOP_POST(kind, number, handler, request, answer) DESKTOP_HANDLE(kind, handler)
#define DESKTOP_CALL(kind, number, handler, request, answer) DESKTOP_HANDLE(kind, handler)
#define DESKTOP_ANSWER(kind, number, handler, fields) DESKTOP_HANDLE(kind, handler)
// The desktop's own kinds are not a program's to send: ignored.
#define DESKTOP_TELL(kind, number, fields) \
    case FrameKind::k##kind:               \
        break;
#include "platform/desktop/frame_kinds.def"
#undef DESKTOP_HANDLE
    }
}

void Server::drop(Connection& c) {
    // Every call this program still had to answer is answered 0 with kDeadPeer to its caller.
    for (auto& [id, pending] : c.calls) {
        auto caller = connections_.find(pending.caller);
        if (caller != connections_.end()) answer(caller->second, pending.caller_id, 0, kDeadPeer);
    }
    c.calls.clear();
    clear_out(c);
    std::erase_if(links_, [&](const auto& pair) {
        return pair.first == c.number || pair.second == c.number;
    });
    for (auto& [atom, count] : c.atom_references) {
        // Each reference recorded in the count is removed from the atom table once.
        for (std::uint32_t i = 0; i < count; ++i)
            atoms_.remove(atom);
    }
    c.atom_references.clear();
    windows_.remove_owner(c.number);
    std::erase_if(instances_, [&](const Instance& i) { return i.owner == c.number; });
    // A module's classes stay while its registrar or any instance of the
    // module runs.
    std::erase_if(classes_, [&](const WindowClass& w) {
        // `c` is still in connections_ here, so it is excluded by number. The instance check runs
        // after `c`'s instances are gone, and reserved instances with owner 0 do not count.
        bool registrar_alive = w.registrar != c.number && connections_.contains(w.registrar) &&
                               !connections_.at(w.registrar).dead;
        bool instance_alive =
            std::any_of(instances_.begin(), instances_.end(), [&](const Instance& i) {
                return i.owner != 0 && ansi_equal_nocase(i.module, w.module);
            });
        return !registrar_alive && !instance_alive;
    });
    ::close(c.fd);
    c.fd = -1;
}

}  // namespace desktop
