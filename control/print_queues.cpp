#include "print_queues.h"

#include <cups/cups.h>

namespace control {

PrintQueues ListPrintQueues() {
    PrintQueues queues;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        // Instances ("queue/instance") are settings of a queue, not queues.
        if (dests[i].instance != nullptr) continue;
        queues.names.emplace_back(dests[i].name);
        if (dests[i].is_default) queues.default_name = dests[i].name;
    }
    cupsFreeDests(count, dests);
    return queues;
}

}  // namespace control
