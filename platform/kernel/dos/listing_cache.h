// The DOS names of recently read host directories, kept per process so that
// resolving a path does not list every folder along it on every call.
//
// A kept listing is answered only while its folder is the same folder
// (device and inode) with the same change and modification times, and the
// aliases kept for it are the ones it was named with. A listing is kept only
// when the folder's times are older than the moment its reading began, by
// more than the coarsest stamp a file system keeps (two seconds): a change
// made within the same stamp as the reading could leave the times as they
// were, so such a listing is read afresh next time.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <string>

#include "platform/kernel/dos/alias_store.h"

namespace kernel {

class DirectoryNames;

class ListingCache {
public:
    // The listing of `host_dir` kept for a folder whose status is `folder`
    // and whose kept aliases are `kept`, or null.
    static std::shared_ptr<const DirectoryNames> find(const std::string& host_dir,
                                                      const struct stat& folder,
                                                      const AliasStore::Aliases& kept);

    // Keeps `names`, read from the folder `host_dir` (status `folder`, as
    // read after the entries) from `started` (the coarse real-time clock
    // before the reading began), named with the aliases `kept`.
    static void keep(const std::string& host_dir, const struct stat& folder,
                     const timespec& started, const AliasStore::Aliases& kept,
                     std::shared_ptr<const DirectoryNames> names);

    // The clock that host file systems stamp changes with, as keep() wants it.
    static timespec now();
};

}  // namespace kernel
