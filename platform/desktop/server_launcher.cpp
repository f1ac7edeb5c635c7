#include "platform/desktop/server_launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/desktop/clipboard_file.h"
#include "platform/desktop/server.h"

namespace desktop {

namespace {

// The process that detaches the server started last, until collected.
pid_t g_starter = 0;

[[noreturn]] void serve_detached(int listen_fd, const std::string& socket_path,
                                 const std::string& lock_path) {
    ::setsid();
    if (::fork() != 0) ::_exit(0);  // the grandchild serves; nobody waits for it
    int null_fd = ::open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
        ::dup2(null_fd, 0);
        ::dup2(null_fd, 1);
        ::dup2(null_fd, 2);
    }
    ::dup2(listen_fd, 3);
    ::close_range(4, ~0U, 0);
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGINT, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    [[maybe_unused]] int rc = ::chdir("/");
    {
        Server::Options options;
        options.socket_path = socket_path;
        options.lock_path = lock_path;
        auto slash = socket_path.rfind('/');
        auto folder = socket_path.substr(0, slash);
        options.remove_folder = folder.substr(folder.rfind('/') + 1).starts_with("test-");
        Server server(3, options);
        server.run();
    }
    ::_exit(0);
}

}  // namespace

bool ServerLauncher::start(const std::string& socket_path, const std::string& lock_path,
                           std::string& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket_path.size() >= sizeof address.sun_path) {
        error = "the desktop's socket path is too long: " + socket_path;
        return false;
    }
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("cannot make a socket: ") + std::strerror(errno);
        return false;
    }
    ::unlink(socket_path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 128) != 0) {
        error = "cannot listen on " + socket_path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    ::chmod(socket_path.c_str(), 0600);
    // A test desktop is named after its first program's process id, which the
    // system hands out again later: what an earlier desktop of that name left
    // on its clipboard (a server killed before it could tidy up) is not this
    // session's.
    const std::string folder = socket_path.substr(0, socket_path.rfind('/'));
    if (folder.substr(folder.rfind('/') + 1).starts_with("test-"))
        ClipboardFile::remove_files(folder);
    pid_t child = ::fork();
    if (child < 0) {
        error = std::string("cannot start the desktop server: ") + std::strerror(errno);
        ::close(fd);
        ::unlink(socket_path.c_str());
        return false;
    }
    if (child == 0) serve_detached(fd, socket_path, lock_path);
    ::close(fd);
    g_starter = child;
    return true;
}

void ServerLauncher::collect_starter() {
    if (g_starter <= 0) return;
    int status = 0;
    while (::waitpid(g_starter, &status, 0) < 0 && errno == EINTR) {
    }
    g_starter = 0;
}

}  // namespace desktop
