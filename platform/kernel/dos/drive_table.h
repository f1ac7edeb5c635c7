// The drives of the DOS namespace: which host directory each drive letter
// stands for, the current drive, and the current directory of every drive.
//
// The drives come from the [Drives] section of SYSTEM.INI in the Windows
// directory, one key per letter ("C=/home/me", "Q=~/queries"; "~" at the start
// is the home directory; an empty value removes a drive). Without a setting,
// C: is the home directory and Z: is the root "/". At first use the current
// drive and its current directory are taken from the host's working directory
// (the drive with the deepest root that contains it); the other drives start
// at their roots.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#pragma GCC visibility push(default)

namespace kernel {

class DriveTable {
public:
    // The table of this process, set up at first use.
    static DriveTable& instance();
    // Forgets the table, so that the next use reads the settings and the host's
    // working directory again (for tests and for a changed configuration).
    static void reset();

    // The host directory of drive `letter` (A to Z, either case), or nothing
    // when the drive is not mapped.
    std::optional<std::string> root(char letter) const;
    // Bit 0 for A: up to bit 25 for Z:, set for each mapped drive.
    std::uint32_t drive_map() const;

    // The current drive's letter, in capitals.
    char current_drive() const { return current_drive_; }
    // Makes `letter` the current drive; false (nothing changes) when it is not mapped.
    bool set_current_drive(char letter);

    // The current directory of drive `letter` as a DOS path without the drive,
    // "\" for the root, else "\DIR\SUB" in capitals; nothing for an unmapped drive.
    std::optional<std::string> current_directory(char letter) const;
    // Sets it (`directory` as current_directory() answers it); false when the
    // drive is not mapped.
    bool set_current_directory(char letter, const std::string& directory);

private:
    DriveTable();
    static int index(char letter);

    std::array<std::string, 26> roots_;         // empty: not mapped
    std::array<std::string, 26> current_dirs_;  // "\" or "\DIR\SUB"
    char current_drive_ = 'C';
};

// The configured host roots of the 26 drives (empty for an unmapped drive),
// read from SYSTEM.INI with the defaults above; roots are made absolute.
std::array<std::string, 26> configured_drive_roots();

}  // namespace kernel

#pragma GCC visibility pop
