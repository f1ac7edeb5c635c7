// GetTempFileName: names and creates temporary files.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/kernel/dos/directory_names.h"
#include "platform/kernel/dos/dos_name.h"
#include "platform/kernel/dos/file_error.h"
#include "platform/kernel/dos/host_path.h"
#include "platform/kernel/dos/temp_directory.h"
#include "win/files.h"

using kernel::set_last_file_error;

namespace {

constexpr std::size_t kNameRoom = 144;  // the room the caller's buffer is known to have

// Prefix "ABC" with unique 0x1A2B gives "~ABC1A2B.TMP"; only the low 16 bits are printed, as four
// hex digits.
std::string temp_name(const std::string& prefix, unsigned unique) {
    char number[8];
    std::snprintf(number, sizeof number, "%04X", unique & 0xFFFF);
    return "~" + prefix + number + ".TMP";
}

// A starting number that differs between calls and between processes.
unsigned first_try() {
    static std::atomic<unsigned> calls{0};
    const unsigned mixed = static_cast<unsigned>(std::time(nullptr)) * 2654435761u ^
                           static_cast<unsigned>(getpid()) * 40503u ^ calls.fetch_add(7919);
    const unsigned n = mixed & 0xFFFF;
    return n == 0 ? 1 : n;
}

}  // namespace

int GetTempFileName(BYTE, LPCSTR lpPrefixString, UINT wUnique, LPSTR lpTempFileName) {
    set_last_file_error(0);
    if (lpTempFileName == nullptr) {
        set_last_file_error(kernel::file_errno::kInvalid);
        return 0;
    }
    lpTempFileName[0] = '\0';
    std::string host_dir;
    if (int err = kernel::private_temp_directory(host_dir)) {
        set_last_file_error(err);
        return 0;
    }
    const auto dos_dir = kernel::host_to_dos_path(host_dir);
    if (!dos_dir) {
        set_last_file_error(kernel::file_errno::kNoEntry);
        return 0;
    }
    std::string prefix;
    // Takes the first three characters that is_dos_name_char accepts and skips the others; a null
    // prefix gives an empty one.
    for (const char* p = lpPrefixString; p && *p && prefix.size() < 3; ++p) {
        if (kernel::is_dos_name_char(static_cast<unsigned char>(*p))) prefix += *p;
    }
    prefix = kernel::upper_ascii(prefix);
    // The drive root already ends in a backslash ("X:\"), so no second one is added.
    const std::string dir_prefix = dos_dir->back() == '\\' ? *dos_dir : *dos_dir + "\\";
    // The room counts the "~", the prefix, four hex digits and ".TMP", and keeps one byte for the
    // terminator. For example "C:\TMP\KY-1000\" with prefix "ABC" needs 15 + 1 + 3 + 8 = 27.
    if (dir_prefix.size() + 1 + prefix.size() + 8 >= kNameRoom) {
        set_last_file_error(kernel::file_errno::kRange);
        return 0;
    }

    unsigned unique = wUnique;
    // A nonzero wUnique only builds the name from that number and creates no file; zero picks a
    // free number and creates the file.
    if (unique == 0) {
        int error = 0;
        const auto present = kernel::DirectoryNames::read(host_dir, error);
        if (!present) {
            set_last_file_error(error);
            return 0;
        }
        bool created = false;
        unsigned n = first_try();
        // n = n % 0xFFFF + 1 steps from 0xFFFF back to 1, so the 0xFFFF tries visit every number
        // from 1 to 0xFFFF once, from whatever start first_try gave.
        for (unsigned tries = 0; tries < 0xFFFF && !created; ++tries, n = n % 0xFFFF + 1) {
            const std::string name = temp_name(prefix, n);
            // The listing read once above skips names that already exist in any case; O_EXCL still
            // catches files created since that read, which continue with the next number.
            if (present->find(name)) continue;
            const std::string host = host_dir + "/" + name;
            const int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                set_last_file_error(kernel::file_errno_from_host(errno));
                return 0;
            }
            // The file is created empty with mode 0600 and closed; only its name is handed back.
            close(fd);
            unique = n;
            created = true;
        }
        if (!created) {
            set_last_file_error(kernel::file_errno::kExists);
            return 0;
        }
    }
    const std::string full = dir_prefix + temp_name(prefix, unique);
    std::memcpy(lpTempFileName, full.c_str(), full.size() + 1);
    return static_cast<int>(unique & 0xFFFF);
}
