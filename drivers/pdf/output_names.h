// The file a PDF document is written to: the port or the Print To File
// dialog names a file or a folder; in a folder, files are named after the
// document and numbered so that none is overwritten.
#pragma once

#include <string>

namespace pdf_driver {

// A file name made of a document name: the characters a file name cannot
// hold replaced, ".pdf" added ("Document.pdf" for an empty name).
std::string file_name_for(const std::string& document);
// The name `base` ("Query1.pdf") takes for attempt `n` (from 1): "Query1.pdf",
// "Query1-2.pdf", "Query1-3.pdf"...
std::string numbered(const std::string& base, int n);

// Where a name (a DOS name or a host path) points.
struct Target {
    std::string folder;  // the host folder, "" when it does not exist
    std::string file;    // the file's name in it, "" when the name is a folder
};
Target resolve(const std::string& name);

}  // namespace pdf_driver
