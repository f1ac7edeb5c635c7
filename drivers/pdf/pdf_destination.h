// Where PDF.DRV writes a document: the file its port names, a numbered file
// in the folder its port (or its setup) names, or the file asked for in the
// Print To File dialog for the port "FILE:".
#pragma once

#include <memory>

#include "drivers/common/print_device.h"

namespace pdf_driver {

std::unique_ptr<print_driver::Destination> make_destination(print_driver::PrintDevice& device);

}  // namespace pdf_driver
