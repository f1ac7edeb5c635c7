/*
 * Fills a list box with a DOS directory listing. DosListDirectory calls collect for each entry,
 * which filters entries by the DDL_* attributes and formats them into a Listing. Drive entries are
 * added afterwards, then every name goes to the list box with LB_ADDSTRING.
 */
#include "platform/user/dialogs/directory_entries.h"

#include <string>
#include <vector>

#include "win/files.h"
#include "win/strings.h"

namespace user {

namespace {

struct Listing {
    UINT attributes = 0;
    std::vector<std::string> names;
};

// True when a file with DOS attributes `attr` belongs in a list of `ddl`.
bool wanted_file(BYTE attr, UINT ddl) {
    // In exclusive mode, a file is listed only when it has at least one of the attribute kinds
    // asked for; plain files are not listed.
    bool exclusive = (ddl & DDL_EXCLUSIVE) != 0;
    UINT kinds = attr & (FA_RDONLY | FA_HIDDEN | FA_SYSTEM | FA_ARCH);
    if (exclusive)
        return (kinds & ddl & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE)) != 0;
    // Otherwise every file is listed except hidden or system files that were not asked for.
    if ((attr & FA_HIDDEN) && !(ddl & DDL_HIDDEN)) return false;
    if ((attr & FA_SYSTEM) && !(ddl & DDL_SYSTEM)) return false;
    return true;
}

// Takes one entry of a DOS listing into the Listing behind `lp`, as it is shown.
BOOL collect(const DOSDIRENTRY* e, LPARAM lp) {
    auto* l = reinterpret_cast<Listing*>(lp);
    std::string name = e->szName;
    AnsiLower(name.data());
    if (e->bAttributes & FA_DIREC) {
        if (!(l->attributes & DDL_DIRECTORY)) return TRUE;
        // "." is dropped, but ".." stays and shows as "[..]".
        if (name == ".") return TRUE;
        l->names.push_back("[" + name + "]");
    } else if (wanted_file(e->bAttributes, l->attributes)) {
        l->names.push_back(name);
    }
    // TRUE is answered for every entry, including the skipped ones.
    return TRUE;
}

}  // namespace

int add_directory_entries(HWND list, UINT attributes, const char* pattern) {
    Listing l;
    l.attributes = attributes;
    std::string path_spec = pattern && *pattern ? pattern : "*.*";
    UINT dos = FA_NORMAL;
    if (attributes & DDL_DIRECTORY) dos |= FA_DIREC | DLS_ALLDIRECTORIES;
    if (attributes & DDL_HIDDEN) dos |= FA_HIDDEN;
    int n = DosListDirectory(path_spec.c_str(), dos, collect, reinterpret_cast<LPARAM>(&l));
    // A listing that fails is tolerated when drives were asked for, so the drives can still be
    // added.
    if (n < 0 && !(attributes & DDL_DRIVES)) return LB_ERR;
    if (attributes & DDL_DRIVES) {
        DWORD map = DosGetDriveMap();
        // Bit d of the drive map stands for drive 'a' + d, so bit 2 adds "[-c-]".
        for (int d = 0; d < 26; ++d)
            if (map & (1UL << d)) l.names.push_back(std::string("[-") + char('a' + d) + "-]");
    }
    int last = LB_ERR;
    for (const std::string& name : l.names) {
        LRESULT i = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // Failed additions are skipped; the answer is the index of the last entry added, or LB_ERR
        // if there was none.
        if (i >= 0) last = static_cast<int>(i);
    }
    return last;
}

}  // namespace user
