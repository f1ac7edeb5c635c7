// Turns a hang into a failure: while a guard lives, a test that has not
// finished after `seconds` ends its process with a message (a loop that never
// ends would otherwise keep the whole suite waiting).
#pragma once

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace test {

class HangGuard {
public:
    HangGuard(unsigned seconds, const char* what) {
        message() = what;
        std::signal(SIGALRM, [](int) {
            const char* m = message();
            ssize_t ignored = ::write(2, "Hung: ", 6);
            ignored = ::write(2, m, std::strlen(m));
            ignored = ::write(2, "\n", 1);
            (void)ignored;
            ::_exit(1);
        });
        ::alarm(seconds);
    }
    ~HangGuard() {
        ::alarm(0);
        std::signal(SIGALRM, SIG_DFL);
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    static const char*& message() {
        static const char* m = "";
        return m;
    }
};

}  // namespace test
