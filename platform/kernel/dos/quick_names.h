// One entry's DOS name found without listing its folder, where the naming
// rules of DirectoryNames settle it from a few file status checks:
//  - an 8.3 name without '~' names the first of its case variants present on
//    the host (in byte order of host names, capitals first), unless one of
//    them keeps an alias or an alias kept in the folder is that very name;
//  - a host name that is an 8.3 name is known by itself in capitals unless a
//    case variant sorting before it is present, or it keeps an alias, or
//    another entry keeps that name as its alias.
// Only a handful of case variants are tried; whatever is not settled so is
// answered kUnsettled, and the caller lists the folder. What the variants
// showed is kept per folder and name while a folder left alone for two
// seconds keeps its identity and times.
#pragma once

#include <string>
#include <string_view>

namespace kernel {

enum class QuickAnswer { kFound, kMissing, kUnsettled };

struct QuickEntry {
    std::string host_name;
    std::string dos_name;
    bool is_directory = false;
};

// The entry of host folder `host_dir` that the DOS path component
// `component` names.
QuickAnswer quick_find(const std::string& host_dir, std::string_view component, QuickEntry& out);

// The DOS name of the entry `host_name` of host folder `host_dir`.
QuickAnswer quick_dos_name(const std::string& host_dir, std::string_view host_name,
                           std::string& dos_name);

}  // namespace kernel
