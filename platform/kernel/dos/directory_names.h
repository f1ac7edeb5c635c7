// The DOS names of the entries of one host directory.
//
// An entry whose host name is a valid 8.3 name is known by that name in
// capitals. Every other entry, and every entry whose capitalised name is
// already taken by an entry sorting before it, gets an alias: the alias parts
// of its host name with the lowest tail number "~N" that no other entry uses.
// Names are handed out in byte order of the host names, first the 8.3 names,
// then the aliases, so the same directory contents always give the same names.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kernel {

class DirectoryNames {
public:
    struct Entry {
        std::string host_name;  // the name on the host, as it is
        std::string dos_name;   // its DOS name, in capitals
        bool is_directory = false;
        bool hidden = false;     // host names that begin with a period
        bool read_only = false;  // not writable by this user
        std::uint64_t size = 0;
        std::time_t modified = 0;
    };

    // Reads the host directory `host_dir`. Answers nothing and sets `error`
    // (a C library error number) when the directory cannot be read.
    static std::optional<DirectoryNames> read(const std::string& host_dir, int& error);

    // The entry that the DOS path component `component` names: the entry with
    // that DOS name, else the entry with exactly that host name, else the
    // first entry whose host name equals it ignoring case. Null when none does.
    const Entry* find(std::string_view component) const;

    // The entry with exactly that host name, or null.
    const Entry* find_host(std::string_view host_name) const;

    // All entries, in byte order of their host names ("." and ".." left out).
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace kernel
