// An open printer device of these drivers: its settings, the document being
// drawn into PDF and where the document goes. The device procedures of a
// driver's table (kyx/printer_driver.h) are the same for every driver; a
// driver supplies the destination.
#pragma once

#include <memory>
#include <string>

#include "drivers/common/driver_settings.h"
#include "drivers/render/output.h"
#include "drivers/render/pdf_document.h"
#include "kyx/printer_driver.h"

namespace print_driver {

// Where a document goes: a file, a print queue.
class Destination {
public:
    virtual ~Destination() = default;
    // Starts the document `name`; answers its output, or null with a
    // negative SP_ code in `*error`.
    virtual print_render::Output* begin(const std::string& name, int* error) = 0;
    // The document is whole (all its bytes written): hands it over. Answers a
    // positive value or a negative SP_ code.
    virtual int end() = 0;
    // Leaves nothing of the document behind.
    virtual void abandon() = 0;
};

struct PrintDevice {
    std::string device;
    std::string port;
    HINSTANCE driver = 0;
    Settings settings;
    bool info_only = false;
    KYQUERYABORTPROC query_abort = nullptr;
    LPVOID abort_context = nullptr;
    std::unique_ptr<Destination> destination;
    std::unique_ptr<print_render::Output> counted;  // the destination's output, watched
    std::unique_ptr<print_render::PdfDocument> document;
};

// Makes a driver's destination for an open device (not called for an
// information context).
using DestinationMaker = std::unique_ptr<Destination> (*)(PrintDevice& device);

// The table of device procedures of a driver whose devices are `info` and
// whose destinations `make` makes.
const KYPRINTERDRIVER* driver_table(const DriverInfo* info, DestinationMaker make);

}  // namespace print_driver
