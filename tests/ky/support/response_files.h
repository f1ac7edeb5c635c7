// Response files for tests: records written with the program's own writer.
#pragma once

#include <string>
#include <vector>

#include "exchange/exchange_file.h"

namespace test {

struct Record {
    WORD type;
    std::string data;
};

// The bytes of a 16-bit or 32-bit little-endian number.
std::string word_bytes(WORD value);
std::string dword_bytes(DWORD value);

// Writes the records (and a RecEnd behind them unless `end` is false) to the
// DOS file `name`, created or emptied. Answers false when it cannot be made.
bool write_records(const char* name, const std::vector<Record>& records, bool end = true);

}  // namespace test
