/*
 * Maps a full DOS path to a host path by walking from the drive root that DriveTable gives. Each
 * component is first tried with quick_find(), and the folder's whole listing is read through
 * DirectoryNames only when that answer is unsettled. The host path and the DOS path are built side
 * by side from each matched entry's host and DOS names. A missing last component is accepted only
 * for kMayBeMissing and only when is_creatable_name() passes.
 */
#include "platform/kernel/dos/name_resolver.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/kernel/dos/directory_names.h"
#include "platform/kernel/dos/dos_name.h"
#include "platform/kernel/dos/drive_table.h"
#include "platform/kernel/dos/file_error.h"
#include "platform/kernel/dos/quick_names.h"

namespace kernel {

namespace {

bool is_creatable_name(const std::string& name) {
    if (name.empty() || has_wildcard(name)) return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == '"' || c == '<' || c == '>' || c == '|') return false;
    }
    return true;
}

std::string join(const std::string& dir, const std::string& name) {
    // Keeps the root from doubling its slash: "/" with "A" gives "/A", and "/home" with "A" gives
    // "/home/A".
    return dir == "/" ? "/" + name : dir + "/" + name;
}

}  // namespace

int resolve_dos_path(const DosPath& path, LastComponent last, ResolvedPath& out) {
    const auto root = DriveTable::instance().root(path.drive);
    // An unmapped drive letter reads as ENOENT.
    if (!root) return file_errno::kNoEntry;
    out = ResolvedPath{};
    out.host = *root;
    // For drive C this starts the DOS path as "C:"; each component later adds "\" and its DOS
    // name.
    out.dos = std::string{path.drive, ':'};
    struct stat st {};
    if (stat(root->c_str(), &st) != 0) return file_errno_from_host(errno);
    // A drive root that is not a directory counts as missing.
    if (!S_ISDIR(st.st_mode)) return file_errno::kNoEntry;
    out.exists = true;
    out.is_directory = true;
    for (std::size_t i = 0; i < path.components.size(); ++i) {
        const std::string& component = path.components[i];
        const bool is_last = i + 1 == path.components.size();
        // This is checked before each component, so a file reached by a non-last component fails
        // on the component after it.
        if (!out.is_directory) return file_errno::kNoEntry;
        QuickEntry quick;
        const QuickAnswer answer = quick_find(out.host, component, quick);
        std::shared_ptr<const DirectoryNames> names;
        const DirectoryNames::Entry* entry = nullptr;
        // Only an unsettled quick answer reads the listing. kMissing leaves entry null and goes
        // straight to the missing-component handling.
        if (answer == QuickAnswer::kUnsettled) {
            int error = 0;
            names = DirectoryNames::read(out.host, error);
            if (!names) return error;
            entry = names->find(component);
        }
        if (answer == QuickAnswer::kFound) {
            out.host = join(out.host, quick.host_name);
            out.dos += "\\" + quick.dos_name;
            out.is_directory = quick.is_directory;
            continue;
        }
        // Here entry is null either because quick_find answered kMissing or because the listing
        // holds no such name.
        if (!entry) {
            if (!is_last || last != LastComponent::kMayBeMissing) return file_errno::kNoEntry;
            if (!is_creatable_name(component)) return file_errno::kInvalid;
            out.host = join(out.host, component);
            // The missing name is kept as typed on the host side and in capitals on the DOS side;
            // it ends the walk even though exists is false.
            out.dos += "\\" + upper_ascii(component);
            out.exists = false;
            out.is_directory = false;
            return 0;
        }
        out.host = join(out.host, entry->host_name);
        out.dos += "\\" + entry->dos_name;
        out.is_directory = entry->is_directory;
    }
    // A bare drive gives "C:\", while a path with components already ends in a name, as in
    // "C:\DIR\FILE.TXT".
    if (path.components.empty()) out.dos += "\\";
    return 0;
}

int resolve_dos_name(std::string_view name, LastComponent last, ResolvedPath& out) {
    DosPath path;
    if (int err = full_dos_path(name, path)) return err;
    return resolve_dos_path(path, last, out);
}

}  // namespace kernel
