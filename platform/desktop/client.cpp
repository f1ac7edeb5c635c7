/*
 * Connects one program to its desktop server over a Unix seqpacket socket. It carries framed calls
 * and posts both to the server and over direct links to other programs, which the server passes as
 * descriptors. call() stamps a request with a fresh id, records it in pending_, and then spins,
 * sleeps on the link or polls every channel until take() stores the matching answer. Calls that
 * reach the program meanwhile wait in inbox_ and are served by serve(), which answers on the
 * channel they came from. One epoll set watches the server socket, each link and an eventfd that
 * signal() makes readable while inbox_ holds work. disconnect() closes it all and leaves fd_ at
 * -1, which each entry point checks.
 */
#include "platform/desktop/client.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/desktop/peer_credentials.h"
#include "platform/desktop/runtime_folder.h"
#include "platform/desktop/server_launcher.h"

namespace desktop {

namespace {

// A socket connected to the desktop server at `path`, or -1 when none listens there.
int connect_socket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit sun_path together with its terminating NUL; a longer path gives -1.
    if (path.size() >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Seqpacket keeps each frame a packet of its own, with its boundaries intact.
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// An empty packet of `kind`, to be filled by the caller.
Frame request(FrameKind kind) {
    Frame f;
    f.kind = kind;
    return f;
}

}  // namespace

Client::Options Client::options_from_environment() {
    Options options;
    const char* named = std::getenv("KY_DESKTOP");
    options.desktop_name = RuntimeFolder::desktop_name_from_environment();
    // Only when KY_DESKTOP is unset or empty: a desktop other than "default" is then private, and
    // its name is exported, overwriting the empty value.
    if (!named || !*named) {
        // Programs this one starts join the same desktop.
        options.private_test_desktop = options.desktop_name != "default";
        ::setenv("KY_DESKTOP", options.desktop_name.c_str(), 1);
    }
    if (const char* timeout = std::getenv("KY_SEND_TIMEOUT_MS")) {
        int value = std::atoi(timeout);
        // A non-numeric or non-positive value (atoi gives 0) keeps the default timeout.
        if (value > 0) options.send_timeout_ms = value;
    }
    return options;
}

Client::Client(Options options) : options_(std::move(options)) {
    // A failure is reported only when connect() left a reason.
    if (!connect() && !error_.empty()) std::fprintf(stderr, "desktop: %s\n", error_.c_str());
}

Client::~Client() {
    // An empty reason leaves error_ empty at exit.
    disconnect({});
}

namespace {
void (*g_work_while_joining)() = nullptr;
}  // namespace

void Client::set_work_while_joining(void (*work)()) {
    // A one-shot hook: the first connect() takes it and clears it, so it runs at most once.
    g_work_while_joining = work;
}

Client& Client::get() {
    // A function-local static, built on the first get(); the connection is made then.
    static Client client(options_from_environment());
    return client;
}

bool Client::connect() {
    auto folder = RuntimeFolder::prepare(options_.desktop_name, options_.runtime_base, error_);
    if (!folder) return false;
    std::string socket_path = *folder + "/socket";
    std::string lock_path = *folder + "/lock";
    // O_NOFOLLOW refuses a symbolic link at the lock path.
    int lock = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) {
        error_ = "cannot open " + lock_path + ": " + std::strerror(errno);
        return false;
    }
    ::flock(lock, LOCK_EX);
    // A server started here answers the hello below while its starter ends;
    // the starter is collected once the exchange is over, however it ends.
    struct CollectStarter {
        ~CollectStarter() { ServerLauncher::collect_starter(); }
    } collect_starter;
    int fd = connect_socket(socket_path);
    // Under the exclusive lock, only one program at a time can find the socket missing and start a
    // server; the others wait and then connect to that server.
    if (fd < 0 && options_.start_server && ServerLauncher::start(socket_path, lock_path, error_)) {
        fd = connect_socket(socket_path);
    }
    ::close(lock);
    if (fd < 0) {
        // ServerLauncher::start may already have set a more precise reason.
        if (error_.empty()) error_ = "no desktop server at " + socket_path;
        return false;
    }
    auto server = PeerCredentials::of_socket(fd);
    // Refuses a server whose peer credentials name another user.
    if (!server || !server->same_user()) {
        ::close(fd);
        error_ = "the desktop server at " + socket_path + " belongs to another user";
        return false;
    }
    fd_ = fd;
    // Both descriptors are created here, after the server socket is known to be good, and live
    // until disconnect().
    signal_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event in{};
    in.events = EPOLLIN;
    in.data.fd = fd_;
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd_, &in);
    // The same event record is reused, and data.fd tells read_ready which descriptor woke.
    in.data.fd = signal_fd_;
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, signal_fd_, &in);

    Frame hello = request(FrameKind::kHello);
    hello.id = next_id_++;
    // The hello carries this process's id and the protocol version for the server to check.
    hello.a = static_cast<std::uint32_t>(::getpid());
    hello.b = kProtocolVersion;
    // A refusing server may have hung up already: its reason is still to be read.
    send_frame(fd_, hello);
    if (auto work = std::exchange(g_work_while_joining, nullptr)) work();
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        // Each wait is bounded by the send timeout, but the timer starts over after every packet
        // that is not the answer.
        if (::poll(&p, 1, options_.send_timeout_ms) <= 0) {
            disconnect("the desktop server does not answer");
            return false;
        }
        bool hung_up = false;
        // Frames other than a welcome or a refusal are ignored while joining.
        auto frame = receive_frame(fd_, true, hung_up);
        if (frame && frame->kind == FrameKind::kWelcome) break;
        if (frame && frame->kind == FrameKind::kRefused) {
            disconnect("the desktop refused the connection: " + frame->text);
            return false;
        }
        if (hung_up) {
            disconnect("the desktop refused the connection");
            return false;
        }
    }
    error_.clear();
    return true;
}

void Client::disconnect(const std::string& why) {
    // close_link erases the entry, so taking begin() each time ends the loop.
    while (!links_.empty())
        close_link(links_.begin()->second);
    // Each descriptor is set to -1 after closing, so a second disconnect closes nothing twice.
    for (int* fd : {&fd_, &epoll_fd_, &signal_fd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    error_ = why;
    // pending_ is left alone: call() sees fd_ at -1 and gives up with its failed frame.
    inbox_.clear();
    channel_cpus_.clear();
    signalled_ = false;
}

void Client::signal() {
    // signalled_ allows at most one write until serve_inbox reads the counter back to zero.
    if (signalled_ || signal_fd_ < 0) return;
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(signal_fd_, &one, sizeof one);
    signalled_ = true;
}

void Client::notify(Incoming incoming) {
    inbox_.push_back(std::move(incoming));
    // drain() serves what it reads itself, without waking anyone.
    if (!quiet_) signal();
}

void Client::take(Frame frame, int via) {
    // Any channel other than the server socket is a link to another program.
    const bool from_link = via != fd_;
    if (frame.kind == FrameKind::kAnswer) {
        // An answer counts only on the channel its call went out on; one
        // nobody waits for any more (timed out) is dropped.
        Pending* call = pending(frame.id);
        // An answer with an unknown id, or one arriving on another channel, is dropped.
        if (call && call->via == via) {
            call->answer = std::move(frame);
            call->answered = true;
        }
    } else if (from_link && frame.kind != FrameKind::kSend && frame.kind != FrameKind::kPost) {
        close_link(via);  // a broken peer
    } else if (served_by_program(frame.kind)) {
        notify(Incoming{std::move(frame), via});
    }
}

bool Client::runs_elsewhere(int channel) const {
    // channel_cpus_ is indexed by descriptor. Its value is the processor named in that channel's
    // last frame, and 0 means unknown.
    if (channel < 0 || static_cast<std::size_t>(channel) >= channel_cpus_.size()) return false;
    std::uint8_t cpu = channel_cpus_[static_cast<std::size_t>(channel)];
    // For example, a last frame stamped with processor 3 while this thread runs on 1 gives true. A
    // stamp of 0, or 1, gives false.
    return cpu != 0 && cpu != current_cpu();
}

bool Client::read_channel(int channel, bool all, bool block) {
    const bool server = channel == fd_;
    bool took = false;
    do {
        bool hung_up = false;
        int passed = -1;
        // Only the server socket may pass descriptors.
        auto frame = receive_frame(channel, block, hung_up, server ? &passed : nullptr);
        // The passed descriptor is adopted only with a link or answer frame that names a peer in
        // `a`; any other is closed so that it does not leak.
        if (passed >= 0) {
            // A link comes with the desktop's introduction, to the program named.
            if (frame && frame->a != 0 &&
                (frame->kind == FrameKind::kLink || frame->kind == FrameKind::kAnswer)) {
                add_link(frame->a, passed);
            } else {
                ::close(passed);
            }
        }
        if (hung_up) {
            if (server) {
                disconnect("the desktop server has gone");
            } else {
                close_link(channel);
            }
            // A hang-up counts as something taken, so callers look at fd_ and the links again.
            return true;
        }
        if (!frame) return took;
        took = true;
        // Grows the table to reach the descriptor: fd 12 needs 13 entries.
        if (static_cast<std::size_t>(channel) >= channel_cpus_.size())
            channel_cpus_.resize(static_cast<std::size_t>(channel) + 1);
        channel_cpus_[static_cast<std::size_t>(channel)] = frame->cpu;
        // Remembered so that the next non-waiting read_ready tries this link first.
        if (!server) busy_link_ = channel;
        // A program that has sent on a link waits for the answer: nothing
        // follows the send there until then.
        const bool waits = !server && frame->kind == FrameKind::kSend;
        take(std::move(*frame), channel);
        // Even with `all`, reading stops after a send on a link.
        if (waits) return true;
    } while (all);
    return took;
}

bool Client::read_ready(bool wait, int timeout_ms) {
    if (fd_ < 0) return false;
    // Flushing first means POLLOUT below is asked only for links that still hold a backlog.
    if (!backlogs_.empty()) flush_links();
    // Kept between calls (reading never comes back here), so that a wait
    // allocates nothing.
    std::vector<int>& ready = ready_;
    ready.clear();
    if (wait) {
        std::vector<pollfd>& fds = poll_fds_;
        fds.clear();
        fds.push_back({fd_, POLLIN, 0});
        for (const auto& [peer, link] : links_) {
            short events = backlogs_.contains(link) ? POLLIN | POLLOUT : POLLIN;
            fds.push_back({link, events, 0});
        }
        int count = ::poll(fds.data(), fds.size(), timeout_ms);
        // A timeout or an interrupted poll answers true, since the program is still connected; any
        // other poll error answers false.
        if (count <= 0) return count == 0 || errno == EINTR;
        for (const auto& p : fds) {
            if (p.revents) ready.push_back(p.fd);
        }
        // The caller asks again: one packet of each channel is enough.
        for (int channel : ready) {
            // A read may have disconnected, which closes every channel in this list.
            if (fd_ < 0) return false;
            // An earlier read may have closed this link, and its descriptor is only read if it is
            // still a link.
            if (channel == fd_ || std::any_of(links_.begin(), links_.end(),
                                              [&](const auto& l) { return l.second == channel; }))
                read_channel(channel, false);
        }
        return fd_ >= 0;
    }
    // The link that brought the last packet most likely brings this one; what
    // waits elsewhere keeps the event descriptor readable for the next round.
    if (busy_link_ >= 0 && read_channel(busy_link_, true)) return fd_ >= 0;
    epoll_event events[16];
    // A zero timeout: this never blocks. At most 16 channels are taken per round, and the rest
    // stay ready for the next.
    int count = ::epoll_wait(epoll_fd_, events, 16, 0);
    for (int i = 0; i < count; ++i)
        ready.push_back(events[i].data.fd);
    for (int channel : ready) {
        if (fd_ < 0) return false;
        // The event descriptor is read only by serve_inbox.
        if (channel == signal_fd_) continue;
        if (channel == fd_ || std::any_of(links_.begin(), links_.end(),
                                          [&](const auto& l) { return l.second == channel; }))
            read_channel(channel, true);
    }
    return fd_ >= 0;
}

void Client::add_link(std::uint32_t peer, int fd) {
    auto old = links_.find(peer);
    // A new link for the same peer replaces the old one.
    if (old != links_.end()) close_link(old->second);
    // Disconnected meanwhile: the passed descriptor is closed instead of kept.
    if (fd_ < 0) {
        ::close(fd);
        return;
    }
    links_[peer] = fd;
    // Bounds the one wait a call makes on the link alone (see call()).
    timeval brief{0, kLinkSleepMicroseconds};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &brief, sizeof brief);
    epoll_event in{};
    in.events = EPOLLIN;
    in.data.fd = fd;
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &in);
}

void Client::close_link(int fd) {
    auto link =
        std::find_if(links_.begin(), links_.end(), [&](const auto& l) { return l.second == fd; });
    if (link == links_.end()) return;
    std::uint32_t peer = link->first;
    links_.erase(link);
    backlogs_.erase(fd);
    // Every record keyed by this descriptor is cleared, because a later link may reuse the same
    // number.
    if (busy_link_ == fd) busy_link_ = -1;
    if (linger_link_ == fd) linger_link_ = -1;
    if (static_cast<std::size_t>(fd) < channel_cpus_.size())
        channel_cpus_[static_cast<std::size_t>(fd)] = 0;
    // Routes through this peer are dropped, so link_to asks the desktop again.
    std::erase_if(routes_, [&](const auto& r) { return r.second == peer; });
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    // The calls waiting on it are answered at once (those it answered keep
    // their answer); what it passed on stays, but has nowhere to answer.
    for (Pending& call : pending_) {
        if (call.via != fd || call.answered) continue;
        call.answer = Frame{};
        call.answer.kind = FrameKind::kAnswer;
        call.answer.id = call.id;
        call.answer.b = kDeadPeer;
        call.answered = true;
    }
    for (auto& incoming : inbox_) {
        // -2 marks their channel as closed: serve() then gives answer() a channel it refuses, and
        // their answers go nowhere.
        if (incoming.via == fd) incoming.via = -2;
    }
}

bool Client::send_on_link(int fd, const Frame& frame) {
    auto waiting = backlogs_.find(fd);
    // Once a backlog exists, each later frame queues behind it so that the peer receives them in
    // order.
    if (waiting != backlogs_.end()) {
        if (waiting->second.size() >= kMaxLinkBacklog) {
            // A program that stopped reading long ago is taken for dead, as
            // the desktop would.
            close_link(fd);
            return false;
        }
        waiting->second.push_back(frame.encode());
        return true;
    }
    // A seqpacket send either takes the whole frame or fails, and MSG_DONTWAIT turns a full socket
    // into EAGAIN.
    if (send_packet(fd, frame, MSG_DONTWAIT) >= 0) return true;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
        close_link(fd);
        return false;
    }
    // A program never blocks on a slow peer: the rest goes when it can.
    backlogs_[fd].push_back(frame.encode());
    epoll_event both{};
    both.events = EPOLLIN | EPOLLOUT;
    both.data.fd = fd;
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, fd, &both);
    return true;
}

void Client::flush_links() {
    std::vector<int> broken;
    // Erasing while iterating, so the iterator advances by hand.
    for (auto it = backlogs_.begin(); it != backlogs_.end();) {
        int fd = it->first;
        auto& backlog = it->second;
        bool failed = false;
        while (!backlog.empty()) {
            const std::string& bytes = backlog.front();
            // MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a SIGPIPE.
            ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            // An interrupted send retries the same packet.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                // EAGAIN stops this link for now and keeps the rest queued. Any other error marks
                // the link broken.
                failed = errno != EAGAIN && errno != EWOULDBLOCK;
                break;
            }
            backlog.pop_front();
        }
        if (failed) broken.push_back(fd);
        // A link that still holds a backlog keeps watching for output.
        if (!backlog.empty()) {
            ++it;
            continue;
        }
        epoll_event in{};
        in.events = EPOLLIN;
        in.data.fd = fd;
        ::epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, fd, &in);
        it = backlogs_.erase(it);
    }
    // Broken links are closed only after the loop, because close_link erases from backlogs_ and
    // would invalidate the iterator.
    for (int fd : broken)
        close_link(fd);
}

int Client::link_to(std::uint16_t hwnd) {
    if (fd_ < 0) return -1;
    // routes_ caches window to peer. An entry whose link has closed is dropped and asked again.
    auto route = routes_.find(hwnd);
    if (route != routes_.end()) {
        auto link = links_.find(route->second);
        if (link != links_.end()) return link->second;
        routes_.erase(route);
    }
    Frame f = request(FrameKind::kIntroduce);
    f.hwnd = hwnd;
    // The link's descriptor arrives with this answer, and read_channel adds it to links_ under the
    // peer in `a`.
    Frame reply = call(f);
    // A reply without a peer: b == 0 gives -2, and the caller gives up; otherwise -1, and the
    // caller goes through the desktop. A failed call carries kDeadPeer in b and so gives -1.
    if (reply.a == 0) return reply.b == 0 ? -2 : -1;
    auto link = links_.find(reply.a);
    if (link == links_.end()) return -1;
    routes_[hwnd] = reply.a;
    return link->second;
}

void Client::hand_over(std::uint16_t hwnd, std::uint16_t wparam, std::uint32_t lparam) {
    // Only a value that may be a string atom: the desktop moves what this
    // program holds.
    if (wparam < 0xC000 && (lparam & 0xFFFF) < 0xC000 && (lparam >> 16) < 0xC000) return;
    Frame f = request(FrameKind::kHandover);
    f.hwnd = hwnd;
    f.wparam = wparam;
    f.lparam = lparam;
    std::lock_guard lock(write_mutex_);
    // Nothing is waited for here; only a failed write matters.
    if (!send_frame(fd_, f)) disconnect("the desktop server has gone");
}

Frame Client::call(Frame req, int via) {
    Frame failed;
    failed.kind = FrameKind::kAnswer;
    failed.b = kDeadPeer;
    if (fd_ < 0) return failed;
    if (via < 0) via = fd_;
    req.id = next_id_++;
    // Ids skip 0, which marks a frame that wants no answer.
    if (next_id_ == 0) next_id_ = 1;
    // The processor is stamped so the receiver can tell whether this program runs elsewhere.
    req.cpu = current_cpu();
    // Recorded before sending, so that any read from here on can match the answer.
    pending_.push_back(Pending{req.id, via, false, {}});
    // Forgets the call (the innermost is mostly the last).
    auto forget = [&] {
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
            if (it->id == req.id) {
                // std::next(it).base() is the forward iterator to the same element as `it`.
                pending_.erase(std::next(it).base());
                return;
            }
        }
    };
    bool sent;
    if (via == fd_) {
        std::lock_guard lock(write_mutex_);
        sent = send_frame(fd_, req);
    } else {
        sent = send_on_link(via, req);
    }
    if (!sent) {
        forget();
        if (via == fd_) {
            disconnect("the desktop server has gone");
        } else {
            close_link(via);
        }
        return failed;
    }
    // A call that another program runs may come back to this one.
    const bool serve_meanwhile = route_of(req.kind) == FrameRoute::kCall;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(options_.send_timeout_ms);
    // The answer mostly comes within microseconds: from a peer running on
    // another processor, looking for it a moment before sleeping spares
    // waking this one's processor (see kSpinMicroseconds).
    const bool spin = runs_elsewhere(via);
    // Spinning is allowed only until this point, kSpinMicroseconds after the start.
    const auto spin_until = start + std::chrono::microseconds(kSpinMicroseconds);
    bool first_wait = true;
    bool slept_on_link = false;
    for (;;) {
        Pending* call = pending(req.id);
        // Any nested read, including one inside a served call, may have stored the answer.
        if (call && call->answered) {
            Frame answer = std::move(call->answer);
            forget();
            return answer;
        }
        if (serve_meanwhile) {
            // Serve the calls that reached this program meanwhile; posts wait
            // in the inbox for the message loop.
            bool served = false;
            for (auto f = inbox_.begin(); f != inbox_.end(); ++f) {
                if (route_of(f->frame.kind) == FrameRoute::kCall) {
                    Incoming incoming = std::move(*f);
                    // One call is served per turn, then the answer is checked again: serving may
                    // take long, and the erase invalidates `f`.
                    inbox_.erase(f);
                    serve(incoming);
                    served = true;
                    break;
                }
            }
            if (served) continue;
        }
        // A served call or a read may have disconnected.
        if (fd_ < 0) break;
        // The time was read just before the first wait.
        auto now = first_wait ? start : Clock::now();
        first_wait = false;
        if (spin && now < spin_until) {
            // Spinning reads only the call's channel, without blocking.
            read_channel(via, false);
            continue;
        }
        // A link with a queued backlog may not have carried the request yet, so there is no
        // sleeping on it.
        if (!spin && !slept_on_link && via != fd_ && !backlogs_.contains(via)) {
            // A peer on this processor (or one not heard from yet) answers
            // once this program sleeps: it sleeps on the link alone, one
            // system call instead of a poll and a read, for a short while;
            // then, or after a packet that is not the answer, on every
            // channel as below.
            slept_on_link = true;
            // The blocking read is bounded by the SO_RCVTIMEO that add_link set.
            read_channel(via, false, true);
            continue;
        }
        // For example, a 5000 ms timeout with 1200 ms gone waits up to 3800 ms. read_ready returns
        // after one round, and the loop checks again.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // The deadline, or a disconnect, ends the call with the failed frame.
        if (left.count() <= 0 || !read_ready(true, static_cast<int>(left.count()))) break;
    }
    forget();
    return failed;
}

Client::Pending* Client::pending(std::uint32_t id) {
    // Searches from the newest, since nested calls are appended last.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->id == id) return &*it;
    }
    return nullptr;
}

void Client::answer(std::uint32_t id, std::uint32_t a, std::string text, std::uint32_t b) {
    // answer_via_ -1 answers the server, -2 answers nowhere, and a descriptor answers that link.
    int via = answer_via_ < 0 && answer_via_ != -2 ? fd_ : answer_via_;
    if (fd_ < 0 || via < 0) return;
    Frame f = request(FrameKind::kAnswer);
    f.id = id;
    f.a = a;
    f.b = b;
    f.cpu = current_cpu();
    f.text = std::move(text);
    if (via != fd_) {
        // A link failure here closes only that link, never the server connection.
        send_on_link(via, f);
        return;
    }
    bool sent;
    {
        std::lock_guard lock(write_mutex_);
        sent = send_frame(fd_, f);
    }
    if (!sent) disconnect("the desktop server has gone");
}

void Client::serve(const Incoming& incoming) {
    const Frame& f = incoming.frame;
    const bool from_link = incoming.via != fd_;
    // Saved and restored because a handler may call(), serve a nested call meanwhile and re-enter
    // here.
    int saved = answer_via_;
    answer_via_ = from_link ? incoming.via : -1;
    // Only frames from links are checked; the server's frames are served as they come.
    if (from_link && !own_windows_.contains(f.hwnd)) {
        // Not (any more) a window of this program: the sender asks the desktop.
        if (f.kind == FrameKind::kSend) answer(f.id, 0, {}, kNotMine);
        answer_via_ = saved;
        return;
    }
    switch (f.kind) {
// Each kind listed in frame_kinds.def becomes a case that calls its serve_ handler.
#define DESKTOP_SERVE(kind, handler) \
    case FrameKind::k##kind:         \
        serve_##handler(f);          \
        break;
#define DESKTOP_POST(kind, number, handler, request, answer) DESKTOP_SERVE(kind, handler)
#define DESKTOP_CALL(kind, number, handler, request, answer) DESKTOP_SERVE(kind, handler)
#include "platform/desktop/frame_kinds.def"
#undef DESKTOP_SERVE
        default:
            break;  // the desktop passes no other kind on
    }
    answer_via_ = saved;
    // Its sender may well send again at once.
    if (from_link && f.kind == FrameKind::kSend) linger_link_ = incoming.via;
}

void Client::serve_post(const Frame& f) {
    // Without a handler the post is dropped.
    if (post_handler_) post_handler_(f.hwnd, f.msg, f.wparam, f.lparam);
}

void Client::serve_send(const Frame& f) {
    // Without a handler the send answers 0.
    answer(f.id, send_handler_ ? send_handler_(f.hwnd, f.msg, f.wparam, f.lparam) : 0);
}

void Client::serve_read_instance(const Frame& f) {
    std::optional<std::string> bytes;
    // The request carries the instance in a, the offset in b and the byte count in msg, as
    // read_instance packs them.
    if (data_handler_) bytes = data_handler_(static_cast<std::uint16_t>(f.a), f.b, f.msg);
    // a is 1 when the handler supplied bytes, 0 when it did not.
    answer(f.id, bytes ? 1 : 0, bytes.value_or(""));
}

void Client::serve_robot(const Frame& f) {
    answer(f.id, 1,
           robot_handler_ ? robot_handler_(f.hwnd, f.text) : "error: this program has no robot");
}

void Client::drain() {
    if (fd_ < 0) return;
    // quiet_ keeps notify() from signalling while drain reads and serves by itself.
    quiet_ = true;
    read_ready(false, 0);
    quiet_ = false;
    serve_inbox();
}

bool Client::linger() {
    const int link = linger_link_;
    linger_link_ = -1;
    // Only worth spinning when the last sender runs on another processor.
    if (link < 0 || fd_ < 0 || !runs_elsewhere(link)) return false;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::microseconds(kSpinMicroseconds);
    bool took = false;
    quiet_ = true;
    do {
        // Non-blocking reads repeat until a frame comes or kSpinMicroseconds pass.
        took = read_channel(link, false);
    } while (!took && Clock::now() < until);
    quiet_ = false;
    if (took) serve_inbox();
    return took;
}

void Client::serve_inbox() {
    // More than one: a handler that waits for messages must see the rest.
    if (inbox_.size() > 1) signal();
    while (!inbox_.empty()) {
        Incoming incoming = std::move(inbox_.front());
        inbox_.pop_front();
        serve(incoming);
        if (fd_ < 0) return;
    }
    if (signalled_) {
        std::uint64_t count = 0;
        // Reading the eventfd resets its counter, so the event descriptor stops showing ready.
        [[maybe_unused]] auto n = ::read(signal_fd_, &count, sizeof count);
        signalled_ = false;
    }
}

std::uint16_t Client::add_atom(std::string_view name) {
    Frame f = request(FrameKind::kAtomAdd);
    f.text = name;
    // A failed call has a = 0, which gives atom 0.
    return static_cast<std::uint16_t>(call(f).a);
}

std::uint16_t Client::find_atom(std::string_view name) {
    Frame f = request(FrameKind::kAtomFind);
    f.text = name;
    return static_cast<std::uint16_t>(call(f).a);
}

std::optional<std::string> Client::atom_name(std::uint16_t atom) {
    Frame f = request(FrameKind::kAtomName);
    f.a = atom;
    Frame reply = call(f);
    if (reply.a == 0) return std::nullopt;
    return reply.text;
}

std::uint16_t Client::delete_atom(std::uint16_t atom) {
    Frame f = request(FrameKind::kAtomDelete);
    f.a = atom;
    Frame reply = call(f);
    // A dead connection answers the atom itself, the failure convention of delete, rather than 0,
    // which means success.
    return reply.b == kDeadPeer ? atom : static_cast<std::uint16_t>(reply.a);
}

std::uint16_t Client::register_message(std::string_view name) {
    Frame f = request(FrameKind::kRegisterMessage);
    f.text = name;
    return static_cast<std::uint16_t>(call(f).a);
}

std::uint16_t Client::allocate_window() {
    auto hwnd = static_cast<std::uint16_t>(call(request(FrameKind::kWindowAllocate)).a);
    // own_windows_ decides which windows post, send and serve treat as this program's.
    if (hwnd != 0) own_windows_.insert(hwnd);
    return hwnd;
}

void Client::release_window(std::uint16_t hwnd) {
    // Removed before releasing, so frames that still arrive for it are answered kNotMine.
    own_windows_.erase(hwnd);
    Frame f = request(FrameKind::kWindowRelease);
    f.hwnd = hwnd;
    call(f);
}

void Client::publish_window(std::uint16_t hwnd, std::string_view class_name,
                            std::string_view title) {
    Frame f = request(FrameKind::kWindowPublish);
    f.hwnd = hwnd;
    // Class and title travel joined by a NUL.
    f.text = std::string(class_name) + std::string(1, '\0') + std::string(title);
    call(f);
}

void Client::retitle_window(std::uint16_t hwnd, std::string_view title) {
    Frame f = request(FrameKind::kWindowRetitle);
    f.hwnd = hwnd;
    f.text = title;
    call(f);
}

void Client::unpublish_window(std::uint16_t hwnd) {
    Frame f = request(FrameKind::kWindowUnpublish);
    f.hwnd = hwnd;
    call(f);
}

std::uint16_t Client::find_window(const std::optional<std::string>& class_name,
                                  const std::optional<std::string>& title) {
    Frame f = request(FrameKind::kWindowFind);
    f.text = class_name.value_or("") + std::string(1, '\0') + title.value_or("");
    // The flags tell an absent field from an empty one: a class only gives b = 1 and the text
    // "Foo" followed by a NUL.
    f.b = (class_name ? 1u : 0u) | (title ? 2u : 0u);
    return static_cast<std::uint16_t>(call(f).a);
}

std::optional<Client::WindowInfo> Client::window_info(std::uint16_t hwnd) {
    Frame f = request(FrameKind::kWindowInfo);
    f.hwnd = hwnd;
    Frame reply = call(f);
    if (reply.a == 0) return std::nullopt;
    WindowInfo info;
    info.hwnd = hwnd;
    info.pid = static_cast<std::int32_t>(reply.b);
    // A reply without a NUL leaves the window unpublished, with empty class and title.
    auto nul = reply.text.find('\0');
    if (nul != std::string::npos) {
        info.published = true;
        info.class_name = reply.text.substr(0, nul);
        info.title = reply.text.substr(nul + 1);
    }
    return info;
}

std::vector<Client::WindowInfo> Client::list_windows() {
    Frame reply = call(request(FrameKind::kWindowList));
    std::vector<WindowInfo> windows;
    std::size_t start = 0;
    while (start < reply.text.size()) {
        auto end = reply.text.find('\n', start);
        if (end == std::string::npos) end = reply.text.size();
        std::string line = reply.text.substr(start, end - start);
        start = end + 1;
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (int i = 0; i < 3; ++i) {
            auto tab = line.find('\t', from);
            if (tab == std::string::npos) break;
            fields.push_back(line.substr(from, tab - from));
            from = tab + 1;
        }
        // Each line is hwnd, pid and class, each followed by a tab, then the title. A line with
        // fewer than three tabs is skipped, and the title may itself hold tabs.
        if (fields.size() != 3) continue;
        WindowInfo info;
        // A field that is not a number parses as 0.
        info.hwnd = static_cast<std::uint16_t>(std::strtoul(fields[0].c_str(), nullptr, 10));
        info.pid = static_cast<std::int32_t>(std::strtol(fields[1].c_str(), nullptr, 10));
        info.published = true;
        info.class_name = fields[2];
        info.title = line.substr(from);
        windows.push_back(std::move(info));
    }
    return windows;
}

bool Client::post(std::uint16_t hwnd, std::uint16_t msg, std::uint16_t wparam,
                  std::uint32_t lparam) {
    if (fd_ < 0) return false;
    Frame f = request(FrameKind::kPost);
    f.hwnd = hwnd;
    f.msg = msg;
    f.wparam = wparam;
    f.lparam = lparam;
    // Other threads touch neither links nor pending_; they only write to the server socket under
    // the mutex.
    if (std::this_thread::get_id() != owner_thread_) {
        std::lock_guard lock(write_mutex_);
        return send_frame(fd_, f);  // id 0: no answer wanted
    }
    // Broadcasts and this program's own windows go through the desktop.
    if (hwnd != WindowDirectory::kBroadcast && !own_windows_.contains(hwnd)) {
        int link = link_to(hwnd);
        if (link == -2) return false;
        if (link >= 0) {
            hand_over(hwnd, wparam, lparam);
            // If the link fails, the post falls through to the desktop.
            if (send_on_link(link, f)) return true;
        }
    }
    // A nonzero a means the desktop accepted the post.
    return call(f).a != 0;
}

std::uint32_t Client::send(std::uint16_t hwnd, std::uint16_t msg, std::uint16_t wparam,
                           std::uint32_t lparam) {
    Frame f = request(FrameKind::kSend);
    f.hwnd = hwnd;
    f.msg = msg;
    f.wparam = wparam;
    f.lparam = lparam;
    if (!own_windows_.contains(hwnd)) {
        int link = link_to(hwnd);
        if (link == -2) return 0;
        if (link >= 0) {
            hand_over(hwnd, wparam, lparam);
            Frame reply = call(f, link);
            // kNotMine means the window no longer lives with that peer: the route is forgotten and
            // the desktop is asked.
            if (reply.b != kNotMine) return reply.a;
            routes_.erase(hwnd);
        }
    }
    return call(f).a;
}

Client::InstanceInfo Client::register_instance(std::string_view module, std::uint16_t reserved) {
    Frame f = request(FrameKind::kRegisterInstance);
    f.text = module;
    f.a = reserved;
    Frame reply = call(f);
    if (reply.a == 0) return InstanceInfo{};
    return InstanceInfo{static_cast<std::uint16_t>(reply.a), static_cast<std::uint16_t>(reply.b)};
}

std::uint16_t Client::reserve_instance() {
    return static_cast<std::uint16_t>(call(request(FrameKind::kReserveInstance)).a);
}

std::optional<std::string> Client::read_instance(std::uint16_t instance, std::uint32_t offset,
                                                 std::uint32_t count) {
    // The count must fit the 16-bit msg field.
    if (count > 0xFFFF) return std::nullopt;
    Frame f = request(FrameKind::kReadInstance);
    f.a = instance;
    f.b = offset;
    f.msg = static_cast<std::uint16_t>(count);
    Frame reply = call(f);
    // A reply shorter or longer than asked counts as failure.
    if (reply.a == 0 || reply.text.size() != count) return std::nullopt;
    return reply.text;
}

std::optional<std::string> Client::robot(std::uint16_t hwnd, std::string_view text) {
    Frame f = request(FrameKind::kRobot);
    f.hwnd = hwnd;
    f.text = text;
    Frame reply = call(f);
    if (reply.a == 0) return std::nullopt;
    return reply.text;
}

}  // namespace desktop

namespace desktop {

void Client::register_class(std::string_view module, std::string_view name,
                            std::string_view description) {
    Frame f = request(FrameKind::kClassRegister);
    // Three fields separated by NULs: module, name, description.
    f.text = std::string(module) + std::string(1, '\0') + std::string(name) + std::string(1, '\0') +
             std::string(description);
    call(f);
}

std::optional<std::string> Client::find_class(std::string_view module, std::string_view name) {
    Frame f = request(FrameKind::kClassFind);
    f.text = std::string(module) + std::string(1, '\0') + std::string(name);
    Frame reply = call(f);
    if (reply.a == 0) return std::nullopt;
    return reply.text;
}

}  // namespace desktop
