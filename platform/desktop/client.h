// A program's connection to its desktop. It connects on first use (starting
// the desktop's server when there is none), and offers the shared services:
// global atoms, registered messages, desktop-unique window handles, the
// directory of top-level windows, posting and sending to windows of other
// programs, instances and reading their data, and the robot's channel.
//
// Messages from other programs arrive on event_fd(), which a message loop
// polls; drain() then hands them to the handlers: a posted message to the
// post handler, a sent one to the send handler, whose result goes back to the
// sender. While this program waits for the answer to its own send, it keeps
// serving the sends that reach it, so two programs that send to each other
// never deadlock. A send gets 0 at once when the receiver is gone, and 0
// after the send timeout when the receiver does not answer in time.
//
// Once this program has reached a window of another program, the desktop
// introduces the two: each gets one end of a connected socket pair, and the
// posts and sends between their windows travel over it without passing
// through the desktop. The desktop stays the authority for handles, atoms and
// deaths: a program serves on a link only the windows it owns (a send for
// another comes back as not its own, and goes the desktop's way), atoms named
// in such a message change hands through the desktop, and a link whose
// program has gone answers the calls waiting on it with 0.
//
// All calls are made from the program's own thread (the one that connected),
// except post(), which another thread may also call: from there it goes
// through the desktop without waiting for its word on the window.
#pragma once

#include <poll.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/desktop/frame.h"
#include "platform/desktop/window_directory.h"

#pragma GCC visibility push(default)

namespace desktop {

class Client {
public:
    struct Options {
        std::string desktop_name = "default";
        std::string runtime_base;  // empty: $XDG_RUNTIME_DIR, $TMPDIR or /tmp
        int send_timeout_ms = kDefaultSendTimeoutMs;
        bool start_server = true;  // start the desktop's server when none runs
        // The desktop was chosen for a test process that named none: nothing
        // but this process and what it starts can be on it.
        bool private_test_desktop = false;
    };
    static constexpr int kDefaultSendTimeoutMs = 5000;

    // Options from the environment: KY_DESKTOP (the desktop's name) and
    // KY_SEND_TIMEOUT_MS (the send timeout in milliseconds).
    static Options options_from_environment();

    // What a window of another program receives.
    using PostHandler = std::function<void(std::uint16_t hwnd, std::uint16_t msg,
                                           std::uint16_t wparam, std::uint32_t lparam)>;
    using SendHandler = std::function<std::uint32_t(std::uint16_t hwnd, std::uint16_t msg,
                                                    std::uint16_t wparam, std::uint32_t lparam)>;
    // Answers `count` bytes at `offset` of the data segment of `instance`, or
    // nullopt when this program has no such instance.
    using DataHandler = std::function<std::optional<std::string>(
        std::uint16_t instance, std::uint32_t offset, std::uint32_t count)>;
    // Carries out one robot request aimed at window `hwnd`; answers its text.
    using RobotHandler = std::function<std::string(std::uint16_t hwnd, const std::string& request)>;

    // Connects at once; connected() tells whether it worked.
    explicit Client(Options options);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The program's connection, made on first use from the environment.
    static Client& get();

    // Work the program does while the desktop answers its greeting (a
    // server started for it comes up meanwhile on another processor), set
    // before the connection is made. It runs once, only when the greeting
    // went out, and must not use the desktop.
    static void set_work_while_joining(void (*work)());

    bool connected() const { return fd_ >= 0; }
    // Why the connection failed or ended; empty while connected.
    const std::string& error() const { return error_; }
    const Options& options() const { return options_; }
    void set_send_timeout(int milliseconds) { options_.send_timeout_ms = milliseconds; }

    // --- global atoms and registered messages (0 on failure, as the API)
    std::uint16_t add_atom(std::string_view name);
    std::uint16_t find_atom(std::string_view name);
    std::optional<std::string> atom_name(std::uint16_t atom);
    // Answers 0 when deleted, `atom` when there was no such atom.
    std::uint16_t delete_atom(std::uint16_t atom);
    std::uint16_t register_message(std::string_view name);

    // --- window handles and the directory of top-level windows
    // Each change is done when the call returns: a program that is told of
    // it afterwards sees it.
    // A handle unique in the desktop, or 0 without a desktop.
    std::uint16_t allocate_window();
    void release_window(std::uint16_t hwnd);
    void publish_window(std::uint16_t hwnd, std::string_view class_name, std::string_view title);
    void retitle_window(std::uint16_t hwnd, std::string_view title);
    void unpublish_window(std::uint16_t hwnd);
    // A published window with that class and/or title (a missing criterion
    // matches all), case-insensitively; 0 when none.
    std::uint16_t find_window(const std::optional<std::string>& class_name,
                              const std::optional<std::string>& title);

    struct WindowInfo {
        std::uint16_t hwnd = 0;
        std::int32_t pid = 0;
        bool published = false;
        std::string class_name;
        std::string title;
    };
    // The window of any program of the desktop, or nullopt when it does not
    // exist.
    std::optional<WindowInfo> window_info(std::uint16_t hwnd);
    // Every published window, in the order of publication.
    std::vector<WindowInfo> list_windows();

    // --- messages to windows of any program (only plain values cross)
    // Queues the message for the window's program; HWND_BROADCAST (0xFFFF)
    // reaches every published window of the other programs. False when the
    // window does not exist or there is no desktop.
    bool post(std::uint16_t hwnd, std::uint16_t msg, std::uint16_t wparam, std::uint32_t lparam);
    // Runs the message in the window's program and answers its result; 0
    // when the program is gone or does not answer within the send timeout.
    std::uint32_t send(std::uint16_t hwnd, std::uint16_t msg, std::uint16_t wparam,
                       std::uint32_t lparam);

    // --- instances
    struct InstanceInfo {
        std::uint16_t instance = 0;  // this program's instance handle
        std::uint16_t previous = 0;  // the latest running instance of the same module, or 0
    };
    // Registers this program as an instance of `module` (compared without
    // regard to case); `reserved` is a handle reserved for it by the program
    // that started it, or 0.
    InstanceInfo register_instance(std::string_view module, std::uint16_t reserved);
    // A fresh instance handle for a program about to be started, or 0.
    std::uint16_t reserve_instance();
    // Copies `count` bytes at `offset` of `instance`'s data segment; nullopt
    // when the instance is gone or does not answer.
    std::optional<std::string> read_instance(std::uint16_t instance, std::uint32_t offset,
                                             std::uint32_t count);

    // --- window classes shared by the instances of a module
    // Records the class `name` of `module` with a description that the
    // windowing layer makes (and reads back); it serves later instances of
    // the module while the registrar or any instance of the module runs.
    void register_class(std::string_view module, std::string_view name,
                        std::string_view description);
    // The description of class `name` of `module`, or nullopt.
    std::optional<std::string> find_class(std::string_view module, std::string_view name);

    // --- the robot's channel
    // Sends a robot request to the program owning `hwnd`; nullopt when it is
    // gone or does not answer.
    std::optional<std::string> robot(std::uint16_t hwnd, std::string_view request);

    // --- incoming traffic
    // A descriptor that becomes readable when something waits for drain();
    // -1 without a desktop.
    int event_fd() const { return epoll_fd_; }
    // Hands every waiting message to its handler. Re-entrant: a handler may
    // wait for messages itself.
    void drain();
    // Called before the program sleeps: right after it answered a send that
    // came over a link from a program running on another processor, it keeps
    // looking at that link for a moment (kSpinMicroseconds), since a program
    // sending back to back sends again at once, and serves what comes as
    // drain() does. Answers whether anything came.
    bool linger();
    // How long a program keeps looking at a channel for a packet about to
    // come (the answer to its call, the next send of a peer) before it
    // sleeps, when the peer last sent from another processor. Waking a
    // program asleep on an idle processor from another one costs tens of
    // microseconds; a peer on the same processor needs this one to sleep.
    static constexpr int kSpinMicroseconds = 50;
    // How long a call to a peer on this processor sleeps on the link alone
    // before it sleeps on all its channels (rounded up to the kernel's tick);
    // a call reaching this program by another channel meanwhile waits that
    // long at most.
    static constexpr int kLinkSleepMicroseconds = 1000;
    void set_post_handler(PostHandler handler) { post_handler_ = std::move(handler); }
    void set_send_handler(SendHandler handler) { send_handler_ = std::move(handler); }
    void set_data_handler(DataHandler handler) { data_handler_ = std::move(handler); }
    void set_robot_handler(RobotHandler handler) { robot_handler_ = std::move(handler); }

private:
    // A packet for this program and the channel it came on (the desktop's
    // socket or a link), where its answer goes.
    struct Incoming {
        Frame frame;
        int via = -1;
    };

    bool connect();
    void disconnect(const std::string& why);
    // Sends `request` on `via` (-1: to the desktop) and waits for its answer.
    // While a call passed on to another program waits, the calls that reach
    // this program run. Answers an answer with a = 0 (and b set to kDeadPeer)
    // when the peer is gone or the time is up.
    Frame call(Frame request, int via = -1);
    void notify(Incoming incoming);
    // Reads the packets waiting on the channels; with `wait`, first waits
    // for one at most `timeout_ms`. False when the desktop has gone.
    bool read_ready(bool wait, int timeout_ms);
    // Reads what waits on one channel (all of it, or one packet); false when
    // nothing did. With `block`, waits for the packet (a link: at most
    // kLinkSleepMicroseconds).
    bool read_channel(int channel, bool all, bool block = false);
    void take(Frame frame, int via);
    // Whether the peer on `channel` last sent from a processor other than
    // the one this program runs on.
    bool runs_elsewhere(int channel) const;
    // Serves what waits in the inbox (drain() without the reading).
    void serve_inbox();
    // The link to the program owning `hwnd` (introduced by the desktop on
    // first use); -1 when messages to it go through the desktop, -2 when
    // there is no such window.
    int link_to(std::uint16_t hwnd);
    void add_link(std::uint32_t peer, int fd);
    // Sends on a link without blocking: what the peer cannot take yet waits
    // in the link's backlog (and the event descriptor watches for room).
    // False when the link is closed.
    bool send_on_link(int fd, const Frame& frame);
    void flush_links();
    void close_link(int fd);
    // Tells the desktop which atoms a message passed directly names.
    void hand_over(std::uint16_t hwnd, std::uint16_t wparam, std::uint32_t lparam);
    // Hands a packet passed on to this program to the server of its kind.
    void serve(const Incoming& incoming);
    void answer(std::uint32_t id, std::uint32_t a, std::string text = {}, std::uint32_t b = 0);
    void signal();

    // How this program serves each kind of packet the desktop passes on to
    // it, one for each such entry of frame_kinds.def.
#define DESKTOP_SERVER(handler) void serve_##handler(const Frame& f);
#define DESKTOP_POST(kind, number, handler, request, answer) DESKTOP_SERVER(handler)
#define DESKTOP_CALL(kind, number, handler, request, answer) DESKTOP_SERVER(handler)
#include "platform/desktop/frame_kinds.def"
#undef DESKTOP_SERVER

    Options options_;
    std::string error_;
    int fd_ = -1;
    int epoll_fd_ = -1;
    int signal_fd_ = -1;  // an eventfd, readable while the inbox is not empty
    std::uint32_t next_id_ = 1;
    std::thread::id owner_thread_ = std::this_thread::get_id();
    std::mutex write_mutex_;      // one packet at a time on the socket
    std::deque<Incoming> inbox_;  // posts and calls waiting for drain()
    // A call being waited for: the channel it went out on and, once come,
    // its answer.
    struct Pending {
        std::uint32_t id = 0;
        int via = -1;
        bool answered = false;
        Frame answer;
    };
    std::vector<Pending> pending_;  // innermost call last; kept for its room
    Pending* pending(std::uint32_t id);
    std::map<std::uint32_t, int> links_;               // programs talked to directly: peer -> link
    std::map<std::uint16_t, std::uint32_t> routes_;    // windows of linked programs
    std::map<int, std::deque<std::string>> backlogs_;  // packets a link could not take yet
    static constexpr std::size_t kMaxLinkBacklog = 100000;
    std::set<std::uint16_t> own_windows_;     // handles this program holds
    int busy_link_ = -1;                      // the link that brought the last packet
    int linger_link_ = -1;                    // the link of the send answered last, for linger()
    std::vector<std::uint8_t> channel_cpus_;  // by descriptor: the peer's last Frame::cpu
    std::vector<pollfd> poll_fds_;            // read_ready()'s, kept for their room
    std::vector<int> ready_;
    int answer_via_ = -1;     // where the answer of the packet being served goes
    bool signalled_ = false;  // signal_fd_ is readable
    bool quiet_ = false;      // drain() serves what it reads itself
    PostHandler post_handler_;
    SendHandler send_handler_;
    DataHandler data_handler_;
    RobotHandler robot_handler_;
};

}  // namespace desktop

#pragma GCC visibility pop
