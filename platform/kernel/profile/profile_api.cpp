// The profile functions of the API: WIN.INI and private initialisation files.
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/kernel/dos/file_error.h"
#include "platform/kernel/io/folder_lock.h"
#include "platform/kernel/profile/ini_cache.h"
#include "platform/kernel/profile/ini_file.h"
#include "platform/kernel/profile/profile_paths.h"
#include "platform/kernel/profile/windows_directory.h"
#include "win/profile.h"

namespace {

// Copies `text` cut to size - 1 bytes and its terminator; answers the bytes
// copied without the terminator.
int copy_cut(std::string_view text, LPSTR out, int size) {
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

// Key names, each with its terminator, and one more terminator; cut so that
// the buffer still ends in two terminators.
int copy_list(const std::vector<std::string>& names, LPSTR out, int size) {
    std::string data;
    for (const auto& name : names) {
        data += name;
        data += '\0';
    }
    if (data.size() + 1 <= static_cast<std::size_t>(size)) {
        std::memcpy(out, data.data(), data.size());
        out[data.size()] = '\0';
        return static_cast<int>(data.size());
    }
    if (size == 1) {
        out[0] = '\0';
        return 0;
    }
    const std::size_t n = static_cast<std::size_t>(size) - 2;
    std::memcpy(out, data.data(), n);
    out[n] = '\0';
    out[n + 1] = '\0';
    return static_cast<int>(n);
}

// GetProfileString on the file at `path`.
int get_string(const std::string& path, LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR out,
               int size) {
    if (out == nullptr || size <= 0) return 0;
    const std::string_view fallback = default_value ? default_value : "";
    if (section == nullptr || path.empty()) return copy_cut(fallback, out, size);
    const auto file = kernel::read_profile(path);
    if (key == nullptr) {
        const auto names = file->keys(section);
        return names ? copy_list(*names, out, size) : copy_cut(fallback, out, size);
    }
    const auto value = file->value(section, key);
    return copy_cut(value ? std::string_view(*value) : fallback, out, size);
}

// GetProfileInt on the file at `path`.
UINT get_int(const std::string& path, LPCSTR section, LPCSTR key, int default_value) {
    const UINT fallback = static_cast<UINT>(default_value);
    if (section == nullptr || key == nullptr || path.empty()) return fallback;
    const auto value = kernel::read_profile(path)->value(section, key);
    if (!value) return fallback;
    std::uint32_t number = 0;
    for (char c : *value) {
        if (c < '0' || c > '9') break;
        number = (number * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFF;
    }
    return static_cast<UINT>(number);
}

// True when `s` holds a carriage return or line feed.
bool has_line_break(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Names that would read back as something else (or break the file) are refused.
bool valid_section(std::string_view s) {
    return !has_line_break(s) && s.find(']') == s.npos;
}

// A key that reads back as itself: not blank, no '=', no line break, and
// not looking like a comment or a section header.
bool valid_key(std::string_view k) {
    const auto first = k.find_first_not_of(" \t");
    return first != k.npos && k[first] != '[' && k[first] != ';' && k.find('=') == k.npos &&
           !has_line_break(k);
}

// Rewrites the file at `path` with `change` applied, under the folder's lock.
// Unchanged text is not written. Sets the file error number on failure.
template <typename Change>
BOOL rewrite(const std::string& path, Change change) {
    kernel::FolderLock lock(path);
    kernel::IniFile file = kernel::IniFile::load(path);
    const std::string before = file.text();
    change(file);
    if (file.text() == before) return TRUE;
    if (int err = file.save(path)) {
        kernel::set_last_file_error(kernel::file_errno_from_host(err));
        return FALSE;
    }
    return TRUE;
}

// A value is one line: a line break would start a new entry.
std::string_view one_line(std::string_view v) {
    return v.substr(0, v.find_first_of("\r\n"));
}

// WriteProfileString on the file at `path`.
BOOL write_string(const std::string& path, LPCSTR section, LPCSTR key, LPCSTR value) {
    if (section == nullptr) return TRUE;  // nothing is cached, so nothing to flush
    if (path.empty() || !valid_section(section)) return FALSE;
    if (key != nullptr && !valid_key(key)) return FALSE;
    return rewrite(path, [&](kernel::IniFile& file) {
        if (key == nullptr) {
            file.remove_section(section);
        } else if (value == nullptr) {
            file.remove_key(section, key);
        } else {
            file.set(section, key, one_line(value));
        }
    });
}

// WriteProfileEntries on the file at `path`.
BOOL write_entries(const std::string& path, LPCSTR section, LPCSTR entries) {
    if (path.empty() || section == nullptr || entries == nullptr || !valid_section(section))
        return FALSE;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    for (const char* p = entries; *p != '\0'; p += std::strlen(p) + 1) {
        const std::string_view item = p;
        const auto equals = item.find('=');
        if (equals == std::string_view::npos) return FALSE;
        const std::string_view key = item.substr(0, equals);
        if (!valid_key(key)) return FALSE;
        pairs.emplace_back(key, one_line(item.substr(equals + 1)));
    }
    return rewrite(path, [&](kernel::IniFile& file) {
        for (const auto& [key, value] : pairs)
            file.set(section, key, value);
    });
}

// The WIN.INI path, making the Windows directory first when asked to.
std::string win_ini(bool create) {
    if (create && kernel::ensure_windows_directory().empty()) return {};
    return kernel::win_ini_path();
}

// The host path of a private profile, making the Windows directory first
// when asked to and the file lies there.
std::string private_profile(LPCSTR file_name, bool create) {
    if (file_name == nullptr) return {};
    const std::string_view name = file_name;
    if (create && name.find_first_of("/\\:") == std::string_view::npos &&
        kernel::ensure_windows_directory().empty()) {
        return {};
    }
    return kernel::profile_path(name);
}

}  // namespace

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR out, int size) {
    return get_string(win_ini(false), section, key, default_value, out, size);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int default_value) {
    return get_int(win_ini(false), section, key, default_value);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    kernel::set_last_file_error(0);
    return write_string(win_ini(true), section, key, value);
}

BOOL WriteProfileEntries(LPCSTR section, LPCSTR entries) {
    kernel::set_last_file_error(0);
    return write_entries(win_ini(true), section, entries);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR out, int size,
                            LPCSTR file_name) {
    return get_string(private_profile(file_name, false), section, key, default_value, out, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file_name) {
    return get_int(private_profile(file_name, false), section, key, default_value);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file_name) {
    kernel::set_last_file_error(0);
    return write_string(private_profile(file_name, true), section, key, value);
}

UINT GetWindowsDirectory(LPSTR out, UINT size) {
    const std::string dir = kernel::windows_directory();
    if (out == nullptr || dir.size() + 1 > size) return static_cast<UINT>(dir.size() + 1);
    std::memcpy(out, dir.data(), dir.size() + 1);
    return static_cast<UINT>(dir.size());
}
