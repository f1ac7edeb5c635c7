/*
 * Reads the kernel's record of who holds the other end of a local socket, and compares its user id
 * with this process's effective user id.
 */
#include "platform/desktop/peer_credentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace desktop {

std::optional<PeerCredentials> PeerCredentials::of_socket(int fd) {
    struct ucred cred {};
    socklen_t length = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred) {
        return std::nullopt;
    }
    return PeerCredentials{cred.pid, cred.uid, cred.gid};
}

bool PeerCredentials::same_user() const {
    return uid == ::geteuid();
}

}  // namespace desktop
