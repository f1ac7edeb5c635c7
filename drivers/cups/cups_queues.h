// The print queues of the CUPS server (the one $CUPS_SERVER or the client's
// configuration names): their names, the default one and the paper sizes a
// queue offers. For the CUPS printer driver, its setup dialog and the
// Printers program.
#pragma once

#include <string>
#include <vector>

#include "drivers/render/paper.h"

namespace cups_queues {

// The names of the queues, as the server lists them (empty when the server
// cannot be reached).
std::vector<std::string> queue_names();
// The server's default queue, or "" when it has none.
std::string default_queue();
// Whether the queue exists.
bool queue_exists(const std::string& queue);

// The paper sizes of the queue (its media, with the DMPAPER number of the
// standard ones and DMPAPER_USER for others), and in `*default_media` its
// default media keyword when not null. Letter, A4 and Legal when the queue
// names none.
std::vector<print_render::Paper> queue_papers(const std::string& queue,
                                              std::string* default_media = nullptr);

}  // namespace cups_queues
