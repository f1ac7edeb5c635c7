/*
 * Resolves a program name to a runnable host path. For a DOS-style name, the folder is resolved
 * through the drives; the name's spellings are tried as DOS names, then as host names in that
 * folder. Other names with a slash are tried in their own folder, and bare names in each folder of
 * folders(). spellings supplies the candidate file names and examine classifies each one. The
 * error code records a missing folder, or a file that was found but cannot be run.
 */
#include "platform/desktop/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/kernel/dos/host_path.h"
#include "platform/kernel/dos/name_resolver.h"
#include "platform/kernel/module/search_folders.h"

namespace desktop {

namespace {

// kNotProgram is a regular file this user may not run; it turns a final miss into kInvalidProgram.
enum class Found { kNone, kNotProgram, kProgram };

// Whether `path` is a regular file, and whether this user may run it.
Found examine(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Found::kNone;
    // stat follows links; a folder or a device counts as nothing found.
    if (!S_ISREG(st.st_mode)) return Found::kNone;
    return ::access(path.c_str(), X_OK) == 0 ? Found::kProgram : Found::kNotProgram;
}

// True when `path` names an existing folder.
bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// `s` with ASCII letters in small letters.
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::vector<std::string> ProgramSearch::spellings(std::string_view name) {
    std::vector<std::string> out;
    auto add = [&](std::string s) {
        if (!s.empty() && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    };
    std::string given(name);
    add(given);
    add(lower(given));
    // "DBA.EXE" gives DBA.EXE, dba.exe, DBA and dba. "dba" gives only dba, since duplicates are
    // dropped.
    if (given.size() > 4 && lower(given.substr(given.size() - 4)) == ".exe") {
        std::string stem = given.substr(0, given.size() - 4);
        add(stem);
        add(lower(stem));
    }
    return out;
}

std::vector<std::string> ProgramSearch::folders() {
    return kernel::search_folders();
}

std::optional<std::string> ProgramSearch::find(std::string_view name, int& error) {
    error = kFileNotFound;
    if (name.empty()) return std::nullopt;
    std::string given(name);
    if (kernel::is_dos_style_path(given)) {
        // A DOS name ("C:\\KY\\DBA.EXE", "C:DBA"): its folder through the drives.
        auto cut = given.find_last_of("\\:");
        std::string folder = given.substr(0, cut + 1);
        // "C:\KY\DBA.EXE" leaves the folder "C:\KY". "C:\DBA" keeps "C:\" for the root, and
        // "C:DBA" gives "C:".
        if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') {
            folder.pop_back();
        }
        kernel::ResolvedPath resolved;
        if (kernel::resolve_dos_name(folder, kernel::LastComponent::kMustExist, resolved) != 0 ||
            !resolved.is_directory) {
            error = kPathNotFound;
            return std::nullopt;
        }
        // The file by its DOS name (8.3 names and aliases), with or without
        // ".EXE"; else its host spellings in that folder.
        for (const auto& spelling : spellings(given)) {
            kernel::ResolvedPath file;
            if (kernel::resolve_dos_name(spelling, kernel::LastComponent::kMustExist, file) == 0 &&
                !file.is_directory && examine(file.host) == Found::kProgram) {
                return file.host;
            }
        }
        // When no DOS name matched, the file part is searched as host spellings in the resolved
        // folder below.
        given = resolved.host + "/" + given.substr(cut + 1);
    }
    std::replace(given.begin(), given.end(), '\\', '/');
    auto slash = given.rfind('/');
    bool not_program = false;
    auto try_in = [&](const std::string& folder,
                      const std::string& file) -> std::optional<std::string> {
        for (const auto& spelling : spellings(file)) {
            std::string path = folder.empty() ? spelling : folder + "/" + spelling;
            Found found = examine(path);
            if (found == Found::kProgram) return path;
            // The flag is set by any candidate in any folder tried, but a runnable match found
            // later still wins.
            if (found == Found::kNotProgram) not_program = true;
        }
        return std::nullopt;
    };
    if (slash != std::string::npos) {
        // "/dba" searches "/" rather than an empty folder.
        std::string folder = slash == 0 ? std::string(1, '/') : given.substr(0, slash);
        if (!is_folder(folder)) {
            error = kPathNotFound;
            return std::nullopt;
        }
        if (auto path = try_in(folder, given.substr(slash + 1))) return path;
    } else {
        for (const auto& folder : folders()) {
            if (auto path = try_in(folder, given)) return path;
        }
    }
    // Otherwise the error stays kFileNotFound.
    if (not_program) error = kInvalidProgram;
    return std::nullopt;
}

}  // namespace desktop
