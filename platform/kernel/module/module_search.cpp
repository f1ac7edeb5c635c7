/*
 * Turns a module name into the host path of a regular file. module_file_name adds the default
 * extension. find_module_file then sends DOS-style names through the drive resolver, and tries a
 * host name in its own folder or in each distinct search folder, with up to three letter-case
 * spellings per folder. The error starts at file-not-found and narrows to path-not-found or
 * not-a-module as the search learns more.
 */
#include "platform/kernel/module/module_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/kernel/dos/host_path.h"
#include "platform/kernel/dos/name_resolver.h"
#include "platform/kernel/module/descriptor_reader.h"
#include "platform/kernel/module/search_folders.h"

namespace kernel {

namespace {

enum class Found { kNone, kOther, kFile };

Found examine(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as a file.
    if (::stat(path.c_str(), &st) != 0) return Found::kNone;
    return S_ISREG(st.st_mode) ? Found::kFile : Found::kOther;
}

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string with_case(std::string s, int (*change)(int)) {
    for (char& c : s)
        c = static_cast<char>(change(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> spellings(const std::string& file) {
    std::vector<std::string> out;
    // The given, upper-case and lower-case spellings without duplicates: "pdf.dll" yields only
    // "pdf.dll" and "PDF.DLL".
    for (auto s : {file, with_case(file, std::toupper), with_case(file, std::tolower)}) {
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
    return out;
}

// The module file through the DOS namespace.
std::optional<std::string> find_dos(const std::string& name, int& error) {
    const auto cut = name.find_last_of("\\:");
    std::string folder = name.substr(0, cut + 1);
    // Drops a trailing backslash except after a drive colon: "C:\KY\PDF.DRV" gives the folder
    // "C:\KY", while "C:\PDF.DRV" keeps "C:\" as the root.
    if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') {
        folder.pop_back();
    }
    ResolvedPath resolved;
    // The folder is checked first so that a missing folder reports path-not-found rather than
    // file-not-found.
    if (resolve_dos_name(folder, LastComponent::kMustExist, resolved) != 0 ||
        !resolved.is_directory) {
        error = load_error::kPathNotFound;
        return std::nullopt;
    }
    ResolvedPath file;
    if (resolve_dos_name(name, LastComponent::kMustExist, file) != 0) {
        error = load_error::kFileNotFound;
        return std::nullopt;
    }
    if (examine(file.host) != Found::kFile) {
        error = load_error::kNotModule;
        return std::nullopt;
    }
    return file.host;
}

}  // namespace

std::string module_file_name(std::string_view name) {
    std::string out(name);
    const auto last = out.find_last_of("\\/:");
    const std::string_view file =
        last == std::string::npos ? std::string_view(out) : std::string_view(out).substr(last + 1);
    // Only the last component is checked: "KY\PDF" becomes "KY\PDF.DLL", "PDF.DRV" stays as it is,
    // and a name ending in a separator gets nothing.
    if (!file.empty() && file.find('.') == std::string_view::npos) out += ".DLL";
    return out;
}

std::optional<std::string> find_module_file(std::string_view name, int& error) {
    error = load_error::kFileNotFound;
    if (name.empty()) return std::nullopt;
    std::string given = module_file_name(name);
    if (is_dos_style_path(given)) return find_dos(given, error);

    bool other = false;
    auto try_in = [&](const std::string& folder,
                      const std::string& file) -> std::optional<std::string> {
        for (const auto& spelling : spellings(file)) {
            std::string path = folder + "/" + spelling;
            const Found found = examine(path);
            if (found == Found::kFile) return path;
            // Remembered across all folders, so a non-regular match changes the error only when no
            // file turns up anywhere.
            if (found == Found::kOther) other = true;
        }
        return std::nullopt;
    };
    const auto slash = given.rfind('/');
    if (slash != std::string::npos) {
        // A file directly under the root is tried with an empty folder, so its path becomes
        // "/PDF.DLL" rather than "//PDF.DLL".
        const std::string folder = slash == 0 ? std::string("/") : given.substr(0, slash);
        if (!is_folder(folder)) {
            error = load_error::kPathNotFound;
            return std::nullopt;
        }
        if (auto path = try_in(slash == 0 ? "" : folder, given.substr(slash + 1))) return path;
    } else {
        std::vector<std::string> seen;
        for (const auto& folder : search_folders()) {
            // A folder listed twice is searched only once.
            if (std::find(seen.begin(), seen.end(), folder) != seen.end()) continue;
            seen.push_back(folder);
            if (auto path = try_in(folder, given)) return path;
        }
    }
    if (other) error = load_error::kNotModule;
    return std::nullopt;
}

}  // namespace kernel
