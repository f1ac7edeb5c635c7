// The 8.3 aliases given to host names, kept per user in the Windows
// directory (the file DOSNAMES), so that an alias, once given, stays bound to
// its file while the file exists: across the programs of a desktop, across
// runs, and when other names join the folder.
//
// The store holds, per host folder (by path, and by device and inode so that
// a folder made anew under the same path starts afresh), the aliases of the
// entries that are not known by their own 8.3 name. Readers take no lock (a
// change replaces the file whole); a change is made under the Windows
// directory's folder lock, from the store as it then stands. Folders that no
// longer exist are dropped whenever the store is written. A test process
// (KY_TEST) that names no Windows directory (KY_WINDIR) keeps its aliases in
// memory only, so that tests never write into their user's own settings.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>

#pragma GCC visibility push(default)

namespace kernel {

class AliasStore {
public:
    // Host name -> alias (in capitals), for one folder.
    using Aliases = std::map<std::string, std::string>;

    // The identity of a host folder.
    struct Folder {
        std::string path;
        dev_t device = 0;
        ino_t inode = 0;
    };

    // The aliases kept for `folder` (none when it has none, or the store
    // cannot be read). Cheap when the store has not changed since the last
    // call of this process.
    static Aliases kept(const Folder& folder);

    // Changes the aliases of `folder`: under the lock, `decide` gets the
    // aliases kept as the store then stands and answers the folder's whole
    // new set, which is written when it differs. Answers that new set (also
    // when the store cannot be written: the names are then only this
    // process's).
    static Aliases change(const Folder& folder,
                          const std::function<Aliases(const Aliases&)>& decide);

    // The store's file name in the Windows directory.
    static constexpr const char* kFileName = "DOSNAMES";
};

}  // namespace kernel

#pragma GCC visibility pop
