/*
 * Holds the process's drive table as a lazily built object in a static unique_ptr slot. reset()
 * empties that slot so the next instance() rebuilds the table from configuration. The constructor
 * reads the configured roots and starts every drive at "\". It picks a current drive, then lets
 * the host's working directory override that choice. The accessors answer nothing or false for an
 * unmapped letter, and index() accepts either case.
 */
#include "platform/kernel/dos/drive_table.h"

#include <memory>

#include "platform/kernel/dos/host_path.h"

namespace kernel {

namespace {
std::unique_ptr<DriveTable>& table_slot() {
    static std::unique_ptr<DriveTable> table;
    return table;
}
}  // namespace

DriveTable& DriveTable::instance() {
    auto& slot = table_slot();
    if (!slot) slot.reset(new DriveTable());
    return *slot;
}

void DriveTable::reset() {
    table_slot().reset();
}

int DriveTable::index(char letter) {
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    return -1;
}

DriveTable::DriveTable() {
    roots_ = configured_drive_roots();
    current_dirs_.fill(std::string(1, '\\'));
    current_drive_ = 0;
    for (int i = 0; i < 26; ++i) {
        // The first mapped drive is taken, and C: (i == 2) replaces it when mapped. With A: and Z:
        // mapped, A: wins; with A:, C: and Z:, C: wins.
        if (!roots_[i].empty() && (current_drive_ == 0 || i == 2)) {
            current_drive_ = static_cast<char>('A' + i);
        }
    }
    // With no drive mapped at all, 'C' stays current even though it has no root.
    if (current_drive_ == 0) current_drive_ = 'C';
    // The host's working directory, as a DOS path, picks the current drive and
    // its current directory. Only existing directories can be current, so a
    // name that does not resolve is left alone.
    if (auto dos = host_to_dos_path(".", roots_)) {
        // "D:\X" splits into letter 'D' and directory "\X"; a drive root "D:\" gives "\".
        if (dos->size() >= 3 && (*dos)[1] == ':') {
            const char letter = (*dos)[0];
            current_drive_ = letter;
            current_dirs_[index(letter)] = dos->substr(2);
        }
    }
}

std::optional<std::string> DriveTable::root(char letter) const {
    const int i = index(letter);
    if (i < 0 || roots_[i].empty()) return std::nullopt;
    return roots_[i];
}

std::uint32_t DriveTable::drive_map() const {
    std::uint32_t map = 0;
    for (int i = 0; i < 26; ++i) {
        if (!roots_[i].empty()) map |= 1u << i;
    }
    return map;
}

bool DriveTable::set_current_drive(char letter) {
    if (!root(letter)) return false;
    // Stored in capitals whatever case was passed.
    current_drive_ = static_cast<char>('A' + index(letter));
    return true;
}

std::optional<std::string> DriveTable::current_directory(char letter) const {
    if (!root(letter)) return std::nullopt;
    return current_dirs_[index(letter)];
}

bool DriveTable::set_current_directory(char letter, const std::string& directory) {
    if (!root(letter)) return false;
    // An empty directory is stored as the root "\".
    current_dirs_[index(letter)] = directory.empty() ? std::string("\\") : directory;
    return true;
}

}  // namespace kernel
