/*
 * Completes a typed DOS name into a drive letter plus a list of components, using the drive
 * table's current drive and that drive's current directory, without touching the disk.
 * full_dos_path takes the drive from a leading letter and colon, adds the current directory's
 * components when the name is relative, then passes the name through add_components. text() joins
 * the result back with backslashes.
 */
#include "platform/kernel/dos/dos_path.h"

#include "platform/kernel/dos/drive_table.h"
#include "platform/kernel/dos/file_error.h"

namespace kernel {

namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Adds the components of `rest` to `out`; 0 or an error number.
int add_components(std::string_view rest, std::vector<std::string>& out) {
    std::size_t i = 0;
    // The loop runs while i <= size so that every part is visited, including an empty last one
    // after a trailing separator: "A\B\" yields "A", "B" and "" (skipped). After the last part, i
    // becomes size + 1 and the loop ends.
    while (i <= rest.size()) {
        std::size_t end = i;
        while (end < rest.size() && !is_separator(rest[end]))
            ++end;
        const std::string_view part = rest.substr(i, end - i);
        if (part == "..") {
            // ".." at the root is an error (ENOENT), not ignored.
            if (out.empty()) return file_errno::kNoEntry;
            out.pop_back();
        } else if (!part.empty() && part != ".") {
            if (part.find(':') != std::string_view::npos) return file_errno::kInvalid;
            out.emplace_back(part);
        }
        i = end + 1;
    }
    return 0;
}

}  // namespace

std::string DosPath::text() const {
    std::string out{drive, ':'};
    if (components.empty()) return out + "\\";
    for (const auto& c : components) {
        out += '\\';
        out += c;
    }
    return out;
}

int full_dos_path(std::string_view name, DosPath& out) {
    DriveTable& drives = DriveTable::instance();
    out = DosPath{};
    out.drive = drives.current_drive();
    if (name.size() >= 2 && name[1] == ':' && is_letter(name[0])) {
        // Clearing bit 0x20 turns an ASCII lowercase letter into its capital: 'd' (0x64) becomes
        // 'D' (0x44), and capitals stay as they are.
        out.drive = static_cast<char>(name[0] & ~0x20);
        name.remove_prefix(2);
    }
    const auto current = drives.current_directory(out.drive);
    if (!current) return file_errno::kNoEntry;
    // The current directory is added only for relative names. With C: at "\DIR", "C:..\B" gives
    // [DIR], then [], then [B], which is C:\B.
    if (name.empty() || !is_separator(name.front())) {
        if (int err = add_components(*current, out.components)) return err;
    }
    return add_components(name, out.components);
}

}  // namespace kernel
