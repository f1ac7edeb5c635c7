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

namespace desktop {

namespace {

constexpr std::size_t kMaxReservedInstances = 256;
constexpr std::size_t kMaxBacklog = 100000;  // packets waiting for one program

// The text before and after the first NUL (all and "" without one).
std::pair<std::string, std::string> split_pair(const std::string& text) {
    auto nul = text.find('\0');
    if (nul == std::string::npos) return {text, {}};
    return {text.substr(0, nul), text.substr(nul + 1)};
}

// `s` with tabs and line ends made blanks, for one field of a listing line.
std::string clean_field(std::string s) {
    for (char& c : s) {
        if (c == '\t' || c == '\n') c = ' ';
    }
    return s;
}

}  // namespace

Server::Server(int listen_fd, Options options)
    : listen_fd_(listen_fd),
      stop_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      options_(std::move(options)) {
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
    [[maybe_unused]] auto n = ::write(stop_fd_, &one, sizeof one);
}

void Server::run() {
    using Clock = std::chrono::steady_clock;
    auto idle_since = Clock::now();
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({stop_fd_, POLLIN, 0});
        fds.push_back({listen_fd_, POLLIN, 0});
        std::vector<std::uint32_t> order;
        for (auto& [number, c] : connections_) {
            short events = POLLIN;
            if (!c.out.empty()) events |= POLLOUT;
            fds.push_back({c.fd, events, 0});
            order.push_back(number);
        }
        int timeout = -1;
        bool may_end = !options_.lock_path.empty() && connections_.empty();
        if (may_end) {
            auto waited =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - idle_since);
            timeout = std::max<int>(0, options_.linger_ms - static_cast<int>(waited.count()));
        }
        int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno != EINTR) return;
        if (ready == 0 && may_end) {
            if (idle_exit()) return;
            idle_since = Clock::now();
            continue;
        }
        if (fds[0].revents) return;
        if (fds[1].revents & POLLIN) accept_connection();
        // Programs that hung up go first (after their last packets), so that
        // whoever asks after a death in the same round sees it.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < order.size(); ++i) {
                auto it = connections_.find(order[i]);
                if (it == connections_.end()) continue;
                Connection& c = it->second;
                short revents = fds[i + 2].revents;
                bool hung_up = (revents & (POLLHUP | POLLERR)) != 0;
                if (hung_up != (pass == 0)) continue;
                if (revents & POLLOUT) flush(c);
                if (revents & (POLLIN | POLLHUP | POLLERR)) read_connection(c);
                if (c.dead) {
                    drop(c);
                    connections_.erase(it);
                }
            }
        }
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (it->second.dead) {
                drop(it->second);
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
        if (connections_.empty()) idle_since = Clock::now();
    }
}

bool Server::idle_exit() {
    int lock = ::open(options_.lock_path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (lock < 0) return true;  // the desktop's folder has gone: nobody can connect
    ::flock(lock, LOCK_EX);
    pollfd p{listen_fd_, POLLIN, 0};
    bool pending = ::poll(&p, 1, 0) > 0;
    if (!pending) {
        ::unlink(options_.socket_path.c_str());
        if (options_.remove_folder) {
            ::unlink(options_.lock_path.c_str());
            auto slash = options_.socket_path.rfind('/');
            if (slash != std::string::npos) ::rmdir(options_.socket_path.substr(0, slash).c_str());
        }
    }
    ::close(lock);
    return !pending;
}

void Server::accept_connection() {
    for (;;) {
        int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        auto credentials = options_.credentials(fd);
        if (!credentials || !credentials->same_user()) {
            Frame refused;
            refused.kind = FrameKind::kRefused;
            refused.text = "the desktop belongs to another user";
            std::string bytes = refused.encode();
            [[maybe_unused]] auto n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            ::close(fd);
            continue;
        }
        Connection c;
        c.number = next_connection_++;
        c.fd = fd;
        c.pid = credentials->pid;
        connections_.emplace(c.number, std::move(c));
    }
}

void Server::read_connection(Connection& c) {
    for (int i = 0; i < 64 && !c.dead; ++i) {
        bool hung_up = false;
        auto frame = receive_frame(c.fd, false, hung_up);
        if (hung_up) c.dead = true;
        if (!frame) return;
        handle(c, *frame);
    }
}

void Server::queue(Connection& c, const Frame& f) {
    if (c.dead) return;
    // A program that stopped reading long ago is taken for dead rather than
    // letting its backlog grow without end.
    if (c.out.size() >= kMaxBacklog) {
        c.dead = true;
        c.out.clear();
        return;
    }
    c.out.push_back(f.encode());
    flush(c);
}

void Server::flush(Connection& c) {
    while (!c.out.empty()) {
        const std::string& bytes = c.out.front();
        ssize_t n = ::send(c.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0) {
            c.dead = true;
            c.out.clear();
            return;
        }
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
    call.id = next_call_++;
    it->second.calls[call.id] = PendingCall{c.number, f.id};
    queue(it->second, call);
}

std::uint16_t Server::new_instance_handle() {
    for (std::uint32_t tries = 0; tries < 0xFF00; ++tries) {
        std::uint16_t candidate = next_instance_;
        next_instance_ = next_instance_ >= 0xFFFE ? 0x0101 : next_instance_ + 1;
        bool used = std::any_of(instances_.begin(), instances_.end(),
                                [&](const Instance& i) { return i.handle == candidate; });
        if (!used) return candidate;
    }
    return 0;
}

std::string Server::window_list() const {
    std::string text;
    for (const auto& w : windows_.list()) {
        auto owner = connections_.find(w.owner);
        pid_t pid = owner == connections_.end() ? 0 : owner->second.pid;
        text += std::to_string(w.handle) + "\t" + std::to_string(pid) + "\t" +
                clean_field(w.class_name) + "\t" + clean_field(w.title) + "\n";
    }
    return text;
}

void Server::handle(Connection& c, const Frame& f) {
    switch (f.kind) {
        case FrameKind::kHello: {
            if (f.b != kProtocolVersion) {
                Frame refused;
                refused.kind = FrameKind::kRefused;
                refused.text = "the desktop server speaks another protocol version";
                queue(c, refused);
                c.dead = true;
                break;
            }
            Frame welcome;
            welcome.kind = FrameKind::kWelcome;
            welcome.id = f.id;
            welcome.a = c.number;
            queue(c, welcome);
            break;
        }
        case FrameKind::kRegisterInstance: {
            std::uint16_t previous = 0;
            for (const auto& i : instances_) {
                if (i.owner != 0 && ansi_equal_nocase(i.module, f.text)) previous = i.handle;
            }
            std::uint16_t handle = 0;
            for (auto& i : instances_) {
                if (f.a != 0 && i.handle == f.a && i.owner == 0) {
                    i.owner = c.number;
                    i.module = f.text;
                    handle = i.handle;
                }
            }
            if (handle == 0) {
                handle = new_instance_handle();
                if (handle != 0) instances_.push_back(Instance{handle, c.number, f.text});
            }
            answer(c, f.id, handle, previous);
            break;
        }
        case FrameKind::kReserveInstance: {
            std::size_t reserved = std::count_if(instances_.begin(), instances_.end(),
                                                 [](const Instance& i) { return i.owner == 0; });
            if (reserved >= kMaxReservedInstances) {
                auto oldest = std::find_if(instances_.begin(), instances_.end(),
                                           [](const Instance& i) { return i.owner == 0; });
                instances_.erase(oldest);
            }
            std::uint16_t handle = new_instance_handle();
            if (handle != 0) instances_.push_back(Instance{handle, 0, {}});
            answer(c, f.id, handle);
            break;
        }
        case FrameKind::kAtomAdd:
        case FrameKind::kRegisterMessage: {
            std::uint16_t atom = 0;
            if (f.kind == FrameKind::kAtomAdd) {
                atom = atoms_.add(f.text);
                if (atom >= AtomTable::kFirstStringAtom) ++c.atom_references[atom];
            } else if (!AtomTable::parse_integer_atom(f.text)) {
                atom = atoms_.add_permanent(f.text);
            }
            answer(c, f.id, atom);
            break;
        }
        case FrameKind::kAtomFind:
            answer(c, f.id, atoms_.find(f.text));
            break;
        case FrameKind::kAtomName: {
            auto name = atoms_.name(static_cast<std::uint16_t>(f.a));
            answer(c, f.id, name ? 1 : 0, 0, name.value_or(""));
            break;
        }
        case FrameKind::kAtomDelete: {
            auto atom = static_cast<std::uint16_t>(f.a);
            if (atoms_.is_string_atom(atom)) {
                // Whoever deletes takes the reference from its own books first,
                // else from the program that added it (atoms change hands).
                Connection* holder = c.atom_references.contains(atom) ? &c : nullptr;
                for (auto& [n, other] : connections_) {
                    if (!holder && other.atom_references.contains(atom)) holder = &other;
                }
                if (holder && --holder->atom_references[atom] == 0) {
                    holder->atom_references.erase(atom);
                }
            }
            answer(c, f.id, atoms_.remove(atom));
            break;
        }
        case FrameKind::kWindowAllocate:
            answer(c, f.id, windows_.allocate(c.number));
            break;
        case FrameKind::kWindowRelease:
            windows_.release(f.hwnd, c.number);
            if (f.id != 0) answer(c, f.id, 1);
            break;
        case FrameKind::kWindowPublish: {
            auto [class_name, title] = split_pair(f.text);
            bool published = windows_.publish(f.hwnd, c.number, class_name, title);
            if (f.id != 0) answer(c, f.id, published ? 1 : 0);
            break;
        }
        case FrameKind::kWindowRetitle:
            windows_.retitle(f.hwnd, c.number, f.text);
            if (f.id != 0) answer(c, f.id, 1);
            break;
        case FrameKind::kWindowUnpublish:
            windows_.unpublish(f.hwnd, c.number);
            if (f.id != 0) answer(c, f.id, 1);
            break;
        case FrameKind::kWindowFind: {
            auto [class_name, title] = split_pair(f.text);
            std::optional<std::string> by_class, by_title;
            if (f.b & 1) by_class = class_name;
            if (f.b & 2) by_title = title;
            answer(c, f.id, windows_.find(by_class, by_title));
            break;
        }
        case FrameKind::kWindowInfo: {
            auto owner = windows_.owner_of(f.hwnd);
            if (!owner) {
                answer(c, f.id, 0);
                break;
            }
            auto it = connections_.find(*owner);
            pid_t pid = it == connections_.end() ? 0 : it->second.pid;
            std::string text;
            if (const WindowEntry* w = windows_.published(f.hwnd)) {
                text = w->class_name + std::string(1, '\0') + w->title;
            }
            answer(c, f.id, 1, static_cast<std::uint32_t>(pid), text);
            break;
        }
        case FrameKind::kWindowList:
            answer(c, f.id, 0, 0, window_list());
            break;
        case FrameKind::kPost: {
            if (f.hwnd == WindowDirectory::kBroadcast) {
                // The sender reaches its own windows itself.
                for (const auto& w : windows_.list()) {
                    auto it = connections_.find(w.owner);
                    if (it == connections_.end() || w.owner == c.number) continue;
                    Frame post = f;
                    post.hwnd = w.handle;
                    queue(it->second, post);
                }
                if (f.id != 0) answer(c, f.id, 1);
            } else if (auto owner = windows_.owner_of(f.hwnd)) {
                auto it = connections_.find(*owner);
                if (it != connections_.end()) {
                    hand_over_atoms(c, *owner, f);
                    queue(it->second, f);
                }
                if (f.id != 0) answer(c, f.id, it != connections_.end() ? 1 : 0);
            } else if (f.id != 0) {
                answer(c, f.id, 0);
            }
            break;
        }
        case FrameKind::kSend:
            if (auto owner = windows_.owner_of(f.hwnd)) hand_over_atoms(c, *owner, f);
            forward_call(c, f, windows_.owner_of(f.hwnd));
            break;
        case FrameKind::kRobot:
            forward_call(c, f, windows_.owner_of(f.hwnd));
            break;
        case FrameKind::kClassRegister: {
            auto [module, rest] = split_pair(f.text);
            auto [name, description] = split_pair(rest);
            // (Named captures: not every compiler captures structured bindings.)
            std::erase_if(classes_, [&m = module, &n = name](const WindowClass& w) {
                return ansi_equal_nocase(w.module, m) && ansi_equal_nocase(w.name, n);
            });
            classes_.push_back(WindowClass{module, name, description, c.number});
            if (f.id != 0) answer(c, f.id, 1);
            break;
        }
        case FrameKind::kClassFind: {
            auto [module, name] = split_pair(f.text);
            const WindowClass* found = nullptr;
            for (const auto& w : classes_) {
                if (ansi_equal_nocase(w.module, module) && ansi_equal_nocase(w.name, name)) {
                    found = &w;
                }
            }
            answer(c, f.id, found ? 1 : 0, 0, found ? found->description : std::string());
            break;
        }
        case FrameKind::kReadInstance: {
            std::optional<std::uint32_t> owner;
            for (const auto& i : instances_) {
                if (i.handle == f.a && i.owner != 0) owner = i.owner;
            }
            forward_call(c, f, owner);
            break;
        }
        case FrameKind::kAnswer: {
            auto call = c.calls.find(f.id);
            if (call == c.calls.end()) break;
            PendingCall pending = call->second;
            c.calls.erase(call);
            auto caller = connections_.find(pending.caller);
            if (caller == connections_.end()) break;
            Frame reply = f;
            reply.id = pending.caller_id;
            queue(caller->second, reply);
            break;
        }
        case FrameKind::kWelcome:
        case FrameKind::kRefused:
            break;
    }
}

// An atom named in a message to another program changes hands with it (a
// file name passed in an atom belongs to the receiver from then on): one
// reference moves from the sender's books to the receiver's, so that the
// atom outlives the sender and goes when the receiver dies without deleting
// it.
void Server::hand_over_atoms(Connection& from, std::uint32_t to, const Frame& f) {
    if (to == from.number) return;
    auto receiver = connections_.find(to);
    if (receiver == connections_.end()) return;
    for (std::uint32_t value : {std::uint32_t{f.wparam}, f.lparam & 0xFFFF, f.lparam >> 16}) {
        auto atom = static_cast<std::uint16_t>(value);
        auto held = from.atom_references.find(atom);
        if (atom < AtomTable::kFirstStringAtom || held == from.atom_references.end()) continue;
        if (--held->second == 0) from.atom_references.erase(held);
        ++receiver->second.atom_references[atom];
    }
}

void Server::drop(Connection& c) {
    for (auto& [id, pending] : c.calls) {
        auto caller = connections_.find(pending.caller);
        if (caller != connections_.end()) answer(caller->second, pending.caller_id, 0, kDeadPeer);
    }
    c.calls.clear();
    for (auto& [atom, count] : c.atom_references) {
        for (std::uint32_t i = 0; i < count; ++i)
            atoms_.remove(atom);
    }
    c.atom_references.clear();
    windows_.remove_owner(c.number);
    std::erase_if(instances_, [&](const Instance& i) { return i.owner == c.number; });
    // A module's classes stay while its registrar or any instance of the
    // module runs.
    std::erase_if(classes_, [&](const WindowClass& w) {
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
