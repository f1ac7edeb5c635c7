// The profile functions of the API: WIN.INI and private initialisation files.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>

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
    const kernel::IniFile file = kernel::IniFile::load(path);
    if (key == nullptr) {
        const auto names = file.keys(section);
        return names ? copy_list(*names, out, size) : copy_cut(fallback, out, size);
    }
    const auto value = file.value(section, key);
    return copy_cut(value ? std::string_view(*value) : fallback, out, size);
}

// GetProfileInt on the file at `path`.
UINT get_int(const std::string& path, LPCSTR section, LPCSTR key, int default_value) {
    const UINT fallback = static_cast<UINT>(default_value);
    if (section == nullptr || key == nullptr || path.empty()) return fallback;
    const auto value = kernel::IniFile::load(path).value(section, key);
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

// Holds an exclusive lock on a folder while a profile in it is rewritten, so
// that two programs changing the same file do not lose each other's change.
class FolderLock {
public:
    explicit FolderLock(const std::string& file_path) {
        const auto slash = file_path.find_last_of('/');
        const std::string dir = slash == std::string::npos ? "." : file_path.substr(0, slash + 1);
        fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// WriteProfileString on the file at `path`.
BOOL write_string(const std::string& path, LPCSTR section, LPCSTR key, LPCSTR value) {
    if (section == nullptr) return TRUE;  // nothing is cached, so nothing to flush
    if (path.empty() || !valid_section(section)) return FALSE;
    if (key != nullptr && !valid_key(key)) return FALSE;
    FolderLock lock(path);
    kernel::IniFile file = kernel::IniFile::load(path);
    const std::string before = file.text();
    if (key == nullptr) {
        file.remove_section(section);
    } else if (value == nullptr) {
        file.remove_key(section, key);
    } else {
        // A value is one line: a line break would start a new entry.
        std::string_view v = value;
        v = v.substr(0, v.find_first_of("\r\n"));
        file.set(section, key, v);
    }
    // Unchanged text: an unchanged value, or nothing to remove.
    if (file.text() == before) return TRUE;
    return file.save(path) ? TRUE : FALSE;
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
    return write_string(win_ini(true), section, key, value);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR out, int size,
                            LPCSTR file_name) {
    return get_string(private_profile(file_name, false), section, key, default_value, out, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file_name) {
    return get_int(private_profile(file_name, false), section, key, default_value);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file_name) {
    return write_string(private_profile(file_name, true), section, key, value);
}

UINT GetWindowsDirectory(LPSTR out, UINT size) {
    const std::string dir = kernel::windows_directory();
    if (out == nullptr || dir.size() + 1 > size) return static_cast<UINT>(dir.size() + 1);
    std::memcpy(out, dir.data(), dir.size() + 1);
    return static_cast<UINT>(dir.size());
}
