#pragma once
#include <string>

#include "held_file.h"

namespace dba_app {

// Takes the name held in a request's atom: a DOS path as KY writes it (or a
// host path beginning with '/'); answers the host path of that existing
// file, or "" when it names none.
std::string request_host_path(const std::string& atom_name);

// Reserves a new, empty response file (mode 0600) with a DOS-style 8.3 name
// in the user's private temporary directory, held by `lock` until it is
// handed on; answers its host path, or "" when none can be made.
std::string reserve_response_file(HeldFile& lock);

// Deletes what programs that have gone left in the private temporary
// directory: requests never answered, responses never taken and responses
// half written (see RemoveStaleTempFiles).
void remove_leftovers();

// Takes a host path; answers the DOS name that other programs open it by, or
// "" when no drive holds it.
std::string dos_name_of(const std::string& host_path);

}  // namespace dba_app
