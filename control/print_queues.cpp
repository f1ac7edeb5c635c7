/*
 * Fills PrintQueues from the CUPS queue list, and asks for the default queue only when at least
 * one queue exists.
 */
#include "print_queues.h"

#include "drivers/cups/cups_queues.h"

namespace control {

PrintQueues ListPrintQueues() {
    PrintQueues queues;
    queues.names = cups_queues::queue_names();
    if (!queues.names.empty()) queues.default_name = cups_queues::default_queue();
    return queues;
}

}  // namespace control
