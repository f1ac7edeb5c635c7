// The desktop server: one process per desktop that holds the shared state of
// all its programs (atoms, window directory, instances) and routes messages
// between them. Programs reach it over a Unix-domain SOCK_SEQPACKET socket in
// the desktop's private folder; every connection is checked against the
// peer's credentials and refused unless it comes from the same user.
//
// A program's death is noticed as a hang-up of its connection: its windows,
// atom references and instances are dropped, and every call still waiting for
// it is answered 0 at once.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/atom_table.h"
#include "platform/desktop/frame.h"
#include "platform/desktop/peer_credentials.h"
#include "platform/desktop/window_directory.h"

#pragma GCC visibility push(default)

namespace desktop {

class Server {
public:
    struct Options {
        // The socket's path, removed when the server ends by itself.
        std::string socket_path;
        // The lock file that programs hold while they connect or start a
        // server; empty: the server never ends by itself.
        std::string lock_path;
        // When the server ends by itself, it also removes the lock and the
        // desktop's folder (for the throw-away desktops of test processes).
        bool remove_folder = false;
        // Milliseconds without any program before the server ends.
        int linger_ms = 2000;
        // Where the peers' credentials come from (the kernel by default).
        CredentialSource credentials = PeerCredentials::of_socket;
    };

    // Takes over `listen_fd`, a listening socket.
    Server(int listen_fd, Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Serves until stop() is called or, with a lock path, until no program
    // has been connected for the linger time.
    void run();

    // Asks run() to return; safe from any thread.
    void stop();

private:
    struct PendingCall {
        std::uint32_t caller = 0;     // connection waiting for the answer
        std::uint32_t caller_id = 0;  // the id the caller gave its request
    };
    // A packet not yet sent, with the descriptor it passes (or -1).
    struct Outgoing {
        std::string bytes;
        int passed = -1;
    };
    struct Connection {
        std::uint32_t number = 0;
        int fd = -1;
        pid_t pid = 0;
        bool dead = false;
        std::deque<Outgoing> out;
        std::map<std::uint16_t, std::uint32_t> atom_references;
        std::map<std::uint32_t, PendingCall> calls;  // calls this program must answer
    };
    struct WindowClass {
        std::string module;  // compared without regard to case
        std::string name;    // compared without regard to case
        std::string description;
        std::uint32_t registrar = 0;
    };
    struct Instance {
        std::uint16_t handle = 0;
        std::uint32_t owner = 0;  // 0 while reserved for a program being started
        std::string module;
    };

    void accept_connection();
    void read_connection(Connection& c);
    // Hands a packet to the handler of its kind.
    void handle(Connection& c, const Frame& f);

    // The handler of each kind of packet that programs send, one for each
    // entry of frame_kinds.def (server_handlers.cpp).
#define DESKTOP_HANDLER(handler) void on_##handler(Connection& c, const Frame& f);
#define DESKTOP_ASK(kind, number, handler, request, answer) DESKTOP_HANDLER(handler)
#define DESKTOP_POST(kind, number, handler, request, answer) DESKTOP_HANDLER(handler)
#define DESKTOP_CALL(kind, number, handler, request, answer) DESKTOP_HANDLER(handler)
#define DESKTOP_ANSWER(kind, number, handler, fields) DESKTOP_HANDLER(handler)
#include "platform/desktop/frame_kinds.def"
#undef DESKTOP_HANDLER

    void forward_call(Connection& c, const Frame& f, std::optional<std::uint32_t> target);
    void answer(Connection& c, std::uint32_t id, std::uint32_t a, std::uint32_t b = 0,
                std::string text = {});
    void queue(Connection& c, const Frame& f, int passed = -1);
    void clear_out(Connection& c);
    void flush(Connection& c);
    void drop(Connection& c);
    void hand_over_atoms(Connection& from, std::uint32_t to, const Frame& f);
    bool idle_exit();
    std::uint16_t new_instance_handle();

    int listen_fd_;
    int stop_fd_;
    Options options_;
    std::map<std::uint32_t, Connection> connections_;
    std::uint32_t next_connection_ = 1;
    std::uint32_t next_call_ = 1;
    AtomTable atoms_;
    WindowDirectory windows_;
    std::vector<Instance> instances_;
    std::vector<WindowClass> classes_;
    // Pairs of programs (connection numbers, lower first) that talk directly.
    std::set<std::pair<std::uint32_t, std::uint32_t>> links_;
    std::uint16_t next_instance_ = 0x0101;
};

}  // namespace desktop

#pragma GCC visibility pop
