#include "exchange_paths.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "dba_exchange.h"
#include "kyx/dos_paths.h"
#include "kyx/temp_files.h"
#include "windows.h"

namespace dba_app {

std::string request_host_path(const std::string& atom_name) {
    if (atom_name.empty()) return "";
    if (atom_name[0] == '/') return atom_name;
    char host[MAX_HOST_PATH];
    BYTE attributes = 0;
    if (DosNameToHostPath(atom_name.c_str(), host, sizeof host, &attributes) == 0 ||
        (attributes & FA_DIREC) != 0) {
        return "";
    }
    return host;
}

std::string reserve_response_file(HeldFile& lock) {
    char folder[MAX_HOST_PATH];
    if (GetPrivateTempFolder(folder, sizeof folder) == 0) return "";
    const std::string directory = folder;
    // An 8.3 name in capitals is its own DOS name, so the name that KY opens
    // stays the same whatever else comes and goes in the directory.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, "DBA%05X.RSP", randombytes_uniform(0x100000));
        std::string path = directory + "/" + name;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            lock = HeldFile(fd);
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
    char dos[MAX_HOST_PATH];
    return HostPathToDosName(host_path.c_str(), dos, sizeof dos) > 0 ? dos : "";
}

}  // namespace dba_app
