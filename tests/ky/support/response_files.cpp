/*
 * Builds and writes response files. The byte helpers lay numbers out low byte first. write_records
 * passes each record to AppendRecord in order and then adds a RecEnd unless told not to.
 */
#include "response_files.h"

namespace test {

std::string word_bytes(WORD value) {
    // For example, 0x1234 gives the bytes 0x34 then 0x12.
    return std::string{static_cast<char>(LOBYTE(value)), static_cast<char>(HIBYTE(value))};
}

std::string dword_bytes(DWORD value) {
    return word_bytes(LOWORD(value)) + word_bytes(HIWORD(value));
}

bool write_records(const char* name, const std::vector<Record>& records, bool end) {
    const HFILE file = _lcreat(name, 0);
    if (file < 0) return false;
    for (const Record& r : records)
        AppendRecord(file, r.type, r.data.data(), static_cast<WORD>(r.data.size()));
    if (end) AppendRecord(file, RecEnd, nullptr, 0);
    _lclose(file);
    return true;
}

}  // namespace test
