#pragma once
// Writes a document as a compiled help file.

#include <cstdint>
#include <span>
#include <vector>

#include "help_model.h"

namespace help {

// The bytes of the compiled file. The document must be complete: a contents
// topic, every jump and pop-up naming a topic of the document, every keyword's
// topics present, texts within the format's bounds; otherwise throws
// std::invalid_argument saying what is wrong.
std::vector<std::uint8_t> write_help_file(const Document& document);

// Recomputes the checksum of a compiled file in place (files are checked
// whole, so a program that edits one on purpose seals it again).
void seal_checksum(std::span<std::uint8_t> bytes);

}  // namespace help
