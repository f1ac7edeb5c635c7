// The system's print queues (CUPS destinations).
#pragma once

#include <string>
#include <vector>

namespace control {

struct PrintQueues {
    std::vector<std::string> names;
    std::string default_name;  // empty when the system has no default queue
};

// Asks the print system; no queues when it cannot be reached.
PrintQueues ListPrintQueues();

}  // namespace control
