#pragma once
// The help source format (docs/help.md) read into a help document.

#include <string>
#include <string_view>
#include <vector>

#include "help_model.h"

namespace help {

struct SourceError {
    int line = 0;  // 1-based; 0 for an error of the whole file
    std::string message;
};

struct SourceResult {
    Document document;
    std::vector<SourceError> errors;  // in line order; the document is usable only without errors
};

// Reads a whole source text (UTF-8).
SourceResult read_help_source(std::string_view text);

// "FILE(LINE): message", or "FILE: message" for an error of the whole file.
std::string format_error(std::string_view file, const SourceError& error);

}  // namespace help
