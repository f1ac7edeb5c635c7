// Who is at the other end of a local socket, and whether the desktop lets
// them in: only processes of the same user may use a desktop.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>

#pragma GCC visibility push(default)

namespace desktop {

struct PeerCredentials {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;

    // The credentials the kernel recorded for the peer of socket `fd`
    // (SO_PEERCRED), or nullopt when they cannot be read.
    static std::optional<PeerCredentials> of_socket(int fd);

    // True when these credentials are this process's user's.
    bool same_user() const;
};

// How the desktop learns a peer's credentials. The default reads them from
// the kernel; tests put in another source to play a process of another user.
using CredentialSource = std::function<std::optional<PeerCredentials>(int fd)>;

}  // namespace desktop

#pragma GCC visibility pop
