// Where a profile (initialisation file) named by a program lies on the host.
#pragma once

#include <string>
#include <string_view>

namespace kernel {

// Maps a program's file name to a host path ("" when it names nothing). The
// DOS file layer may install one that understands drives and backslashes.
using ProfilePathResolver = std::string (*)(std::string_view name);

// Installs `resolver`; nullptr restores the kernel's own: a name with '/' is
// a host path as it stands; a plain name (no '/', '\' or ':') lies in the
// Windows directory, matching an existing file's name without regard to
// letter case; any other name is used as it stands.
void set_profile_path_resolver(ProfilePathResolver resolver);
// The host path of the profile `name`.
std::string profile_path(std::string_view name);
// The host path of WIN.INI.
std::string win_ini_path();

}  // namespace kernel
