// A desktop_peer process driven through its standard input and output.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>

namespace desktop_test {

class PeerProcess {
public:
    // Starts the peer with the current environment plus `extra`.
    explicit PeerProcess(const std::map<std::string, std::string>& extra = {});
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Writes one command line.
    void tell(const std::string& command);
    // Reads the next output line ("<eof>" when the peer has ended; fails the
    // test after a generous safety limit so that a fault cannot hang it).
    std::string line();
    // tell, then line.
    std::string ask(const std::string& command) {
        tell(command);
        return line();
    }
    // The number at the end of a reply like "hwnd 256".
    static unsigned number(const std::string& reply);

    void kill();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

}  // namespace desktop_test
