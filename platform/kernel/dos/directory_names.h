// The DOS names of the entries of one host directory.
//
// An alias once given to a host name stays with it while it exists (see
// AliasStore): those names are taken first. Then an entry whose host name is
// a valid 8.3 name is known by that name in capitals, unless an entry sorting
// before it (in byte order of host names) or a kept alias already has it.
// Every other entry gets a new alias:
//  - when it is the only such entry whose plain alias parts (see alias_parts)
//    are these, and that name is free: the parts with tail "~1"
//    ("monthly report.sql" gives MONTHL~1.SQL);
//  - otherwise the hashed parts (see hashed_alias_parts) with the lowest free
//    tail number ("MO3F2A~1.SQL").
// So a new name never takes an alias that a present file holds: adding
// "monthly summary.sql" beside "monthly report.sql" (MONTHL~1.SQL) gives the
// newcomer a hashed alias.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/dos/alias_store.h"

#pragma GCC visibility push(default)

namespace kernel {

class DirectoryNames {
public:
    struct Entry {
        std::string host_name;  // the name on the host, as it is
        std::string dos_name;   // its DOS name, in capitals
        bool is_directory = false;
        bool hidden = false;  // host names that begin with a period
        // Filled in by a reading with Details::kAttributes only:
        bool read_only = false;  // not writable by this user
        std::uint64_t size = 0;
        std::time_t modified = 0;
    };

    // What a reading fills in: the names and whether an entry is a directory
    // (kNames), or also the size, time and writability of every entry.
    enum class Details { kNames, kAttributes };

    // Reads the host directory `host_dir`. Answers null and sets `error` (a C
    // library error number) when the directory cannot be read. A reading of
    // names alone may answer the listing of an earlier call while the folder
    // and its aliases are unchanged (see ListingCache).
    static std::shared_ptr<const DirectoryNames> read(const std::string& host_dir, int& error,
                                                      Details details = Details::kNames);

    // The entry that the DOS path component `component` names: the entry with
    // that DOS name, else the entry with exactly that host name, else the
    // first entry whose host name equals it ignoring case. Null when none does.
    const Entry* find(std::string_view component) const;

    // The entry with exactly that host name, or null.
    const Entry* find_host(std::string_view host_name) const;

    // All entries, in byte order of their host names ("." and ".." left out).
    const std::vector<Entry>& entries() const { return entries_; }

private:
    // Reads the entries of `host_dir` in byte order of their host names, and
    // the folder's status into `folder`. False with `error` set when the
    // folder cannot be read (the entries are then left as they were).
    bool list(const std::string& host_dir, Details details, int& error, struct stat& folder);
    // Gives every entry its DOS name, the aliases in `kept` first. Answers
    // the aliases given (host name -> alias) of the entries not known by
    // their own 8.3 name.
    AliasStore::Aliases assign(const AliasStore::Aliases& kept);

    std::vector<Entry> entries_;
};

}  // namespace kernel

#pragma GCC visibility pop
