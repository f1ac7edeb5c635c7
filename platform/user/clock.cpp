#include "platform/user/clock.h"

#include <chrono>

namespace user {

DWORD now_ms() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    // Start at 1 so that 0 can mean "not stamped yet".
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count()) + 1;
}

}  // namespace user
