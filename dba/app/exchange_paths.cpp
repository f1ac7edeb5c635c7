#include "exchange_paths.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "dba_exchange.h"
#include "platform/kernel/dos/host_path.h"
#include "platform/kernel/dos/name_resolver.h"
#include "platform/kernel/dos/temp_directory.h"
#include "windows.h"

namespace dba_app {

std::string request_host_path(const std::string& atom_name) {
    if (atom_name.empty()) return "";
    if (atom_name[0] == '/') return atom_name;
    kernel::ResolvedPath resolved;
    if (kernel::resolve_dos_name(atom_name, kernel::LastComponent::kMustExist, resolved) != 0 ||
        resolved.is_directory) {
        return "";
    }
    return resolved.host;
}

std::string reserve_response_file(kernel::TempFileLock& lock) {
    std::string directory;
    if (kernel::private_temp_directory(directory) != 0) return "";
    // An 8.3 name in capitals is its own DOS name, so the name that KY opens
    // stays the same whatever else comes and goes in the directory.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, "DBA%05X.RSP", randombytes_uniform(0x100000));
        std::string path = directory + "/" + name;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            lock = kernel::TempFileLock(fd);
            return path;
        }
        if (errno != EEXIST) return "";
    }
    return "";
}

void remove_leftovers() {
    // KY's requests (GetTempFileName with the prefix "ky"), the responses
    // reserved here and the temporary files they are written under.
    for (const char* pattern : {REQUEST_FILE_PATTERN, RESPONSE_FILE_PATTERN, RESPONSE_PART_PATTERN})
        RemoveStaleTempFiles(pattern);
}

std::string dos_name_of(const std::string& host_path) {
    return kernel::host_to_dos_path(host_path).value_or("");
}

}  // namespace dba_app
