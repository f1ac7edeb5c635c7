#pragma once
// A compiled help file as readable text, for proofreading: hc --dump FILE.HLP.

#include <ostream>

#include "help_file.h"

namespace help {

// Writes every topic: its context, title, keywords and browse neighbours, then
// its blocks with *bold*, /italic/, {jump text>context} and {pop-up text?context}.
void dump_help_file(const HelpFile& file, std::ostream& out);

}  // namespace help
