// The Print To File dialog: asks for the file a document is printed to.
#pragma once

#include <string>

#include "drivers/pdf/output_names.h"
#include "windows.h"

namespace pdf_driver {

// Shows "PrintToFile" of module `driver` (owned by the active window),
// starting with `suggestion`. Answers the chosen file (its folder exists; an
// existing file was confirmed for replacing) or false when cancelled.
bool ask_output_file(HINSTANCE driver, const std::string& suggestion, Target* chosen);

}  // namespace pdf_driver
