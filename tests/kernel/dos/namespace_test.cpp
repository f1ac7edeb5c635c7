// Drives, current directories and the names of host files in the DOS namespace.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kyx/dos_paths.h"
#include "support/dos_sandbox.h"
#include "win/files.h"

namespace {

using Names = std::vector<std::string>;

// Drive 0 means the current drive and 1 to 26 mean A to Z; a failure reads as "failed", and a
// success that wrote nothing would still read as "unchanged".
std::string current_directory(int drive) {
    char buffer[260] = "unchanged";
    if (!DosGetCurrentDirectory(drive, buffer, sizeof buffer)) return "failed";
    return buffer;
}

// The listing's return value is not kept, so a failed listing and an empty one both give an empty
// vector.
Names list(const char* pattern, UINT attributes) {
    Names names;
    DosListDirectory(
        pattern, attributes,
        [](const DOSDIRENTRY* entry, LPARAM out) {
            // LPARAM carries the vector's address into the callback; returning TRUE asks for the
            // next entry.
            reinterpret_cast<Names*>(out)->push_back(entry->szName);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&names));
    return names;
}

// Each char goes to unsigned char first, since std::toupper of a negative char value is undefined.
std::string upper_ascii_of(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class DosNamespace : public DosSandbox {};

TEST_F(DosNamespace, DefaultDrivesAreHomeAndRoot) {
    // Bit n stands for drive letter n counted from A = 0: bit 2 is C and bit 25 is Z, so only home
    // and root are mapped by default.
    EXPECT_EQ(DosGetDriveMap(), (1u << 2) | (1u << 25));
    write_host("queries/a.sql", "x");
    const HFILE home_file = _lopen("C:\\QUERIES\\A.SQL", OF_READ);
    EXPECT_GE(home_file, 0);
    _lclose(home_file);
    // home_ with backslashes for slashes begins with a backslash, so "Z:" before it names home_
    // through the root drive.
    const std::string via_root = "Z:" + [&] {
        std::string p = home_;
        for (char& c : p)
            c = c == '/' ? '\\' : c;
        return p;
    }() + "\\queries\\a.sql";
    const HFILE root_file = _lopen(via_root.c_str(), OF_READ);
    EXPECT_GE(root_file, 0);
    _lclose(root_file);
}

TEST_F(DosNamespace, DrivesComeFromSystemIni) {
    write_host("work/sql/q.sql", "x");
    // Q= starting with ~ is taken from home_, since Q:\Q.SQL must open work/sql/q.sql; Z= with no
    // path unmaps Z, giving bits 2, 3 and 16 for C, D and Q.
    write_system_ini("[Drives]\nD=" + home_ + "/work\nQ=~/work/sql\nZ=\n");
    EXPECT_EQ(DosGetDriveMap(), (1u << 2) | (1u << 3) | (1u << 16));
    const HFILE via_q = _lopen("Q:\\Q.SQL", OF_READ);
    EXPECT_GE(via_q, 0);
    _lclose(via_q);
    // An unmapped drive fails as a missing one does.
    EXPECT_EQ(_lopen("Z:\\ETC\\HOSTNAME", OF_READ), HFILE_ERROR);
    EXPECT_EQ(GetFileErrno(), ENOENT);
    // Asking for the folder of an unmapped drive fails with EACCES, while opening a file through
    // it gives ENOENT.
    EXPECT_EQ(current_directory(26), "failed");
    EXPECT_EQ(GetFileErrno(), EACCES);
    EXPECT_FALSE(DosSetCurrentDrive(26));
}

TEST_F(DosNamespace, StartsInTheDeepestDriveHoldingTheWorkingDirectory) {
    write_system_ini("[Drives]\nD=" + home_ + "/work\n");
    start_in("work/sql/monthly reports");
    // The working directory lies under C (home_) and under D (home_/work), and the deeper D is
    // chosen: drive numbers count from A = 1, so 4 is D and 3 is C.
    EXPECT_EQ(DosGetCurrentDrive(), 4);
    // The long folder name "monthly reports" appears by its alias, and drives not current start at
    // their root.
    EXPECT_EQ(current_directory(0), "D:\\SQL\\MONTHL~1");
    EXPECT_EQ(current_directory(3), "C:\\");
    EXPECT_EQ(current_directory(26), "Z:\\");
}

TEST_F(DosNamespace, ChangeDirectorySetsTheNamedDriveOnly) {
    write_system_ini("[Drives]\nD=" + home_ + "/work\n");
    write_host("data/sql/x.sql", "");
    write_host("work/sql/y.sql", "");
    start_in("data");
    ASSERT_EQ(DosGetCurrentDrive(), 3);
    // A name with no drive changes the current drive's folder; a name with a drive letter changes
    // only that drive, and C stays current.
    EXPECT_EQ(DosChangeDirectory("sql"), 0);
    EXPECT_EQ(current_directory(0), "C:\\DATA\\SQL");
    EXPECT_EQ(DosChangeDirectory("D:\\Sql"), 0);
    EXPECT_EQ(DosGetCurrentDrive(), 3);
    EXPECT_EQ(current_directory(4), "D:\\SQL");
    EXPECT_EQ(current_directory(0), "C:\\DATA\\SQL");
    // A drive and colon alone leaves that drive where it is.
    EXPECT_EQ(DosChangeDirectory("D:"), 0);
    EXPECT_EQ(current_directory(4), "D:\\SQL");
    // Names of no existing directory change nothing.
    for (const char* bad : {"C:\\NOWHERE", "x.sql", "Q:\\", "C:\\DATA\\SQL\\X.SQL", ""}) {
        EXPECT_EQ(DosChangeDirectory(bad), -1) << bad;
        EXPECT_EQ(current_directory(0), "C:\\DATA\\SQL") << bad;
    }
    EXPECT_EQ(DosChangeDirectory(".."), 0);
    EXPECT_EQ(current_directory(0), "C:\\DATA");
    // Switching to D brings back D's own folder, kept while C was current.
    EXPECT_TRUE(DosSetCurrentDrive(4));
    EXPECT_EQ(current_directory(0), "D:\\SQL");
}

TEST_F(DosNamespace, ResolvesNamesWithoutRegardToCase) {
    write_host("Queries/Report.Sql", "mixed");
    for (const char* name : {"C:\\QUERIES\\REPORT.SQL", "c:/queries/report.sql",
                             "\\qUeRiEs\\rePORT.sql", "queries\\REPORT.SQL"}) {
        const HFILE f = _lopen(name, OF_READ);
        ASSERT_GE(f, 0) << name;
        char text[8] = {};
        EXPECT_EQ(_lread(f, text, sizeof text), 5u);
        EXPECT_STREQ(text, "mixed");
        _lclose(f);
    }
}

TEST_F(DosNamespace, AliasesAreStableAndUnique) {
    write_host("q/monthly report.sql", "report");
    write_host("q/monthly summary.sql", "summary");
    write_host("q/budget 1992.txt", "budget");
    write_host("q/MONTHL~1.SQL", "taken");
    write_host("q/readme", "lower");
    write_host("q/README", "upper");
    write_host("q/Long Directory Name/inner.sql", "");
    write_host("q/.hidden", "");
    // With attributes 0 the listing holds files only: ".hidden" and the long-named directory stay
    // out, leaving six of the eight entries.
    const Names names = list("C:\\Q\\*.*", 0);
    // 8.3 host names keep their names; a long name alone with its plain alias
    // gets it; long names that share one get hashed aliases.
    ASSERT_EQ(names.size(), 6u);
    // The listing comes in order of name. The host file named MONTHL~1.SQL keeps its own name, so
    // the two long monthly names both want that alias and get hashed ones; readme and README
    // cannot both be README, so one becomes README~1.
    EXPECT_EQ(names[0], "BUDGET~1.TXT");
    EXPECT_TRUE(std::regex_match(names[1], std::regex("MO[0-9A-F]{4}~1\\.SQL"))) << names[1];
    EXPECT_TRUE(std::regex_match(names[2], std::regex("MO[0-9A-F]{4}~1\\.SQL"))) << names[2];
    EXPECT_EQ(names[3], "MONTHL~1.SQL");
    EXPECT_EQ(names[4], "README");
    EXPECT_EQ(names[5], "README~1");
    // "*." matches names with no extension, and FA_HIDDEN brings in .hidden as HIDDEN~1 and
    // FA_DIREC the long-named directory as LONGDI~1.
    EXPECT_EQ(list("C:\\Q", FA_DIREC | FA_HIDDEN)[0], "..");
    EXPECT_EQ(list("C:\\Q\\*.", FA_DIREC | FA_HIDDEN),
              Names({"HIDDEN~1", "LONGDI~1", "README", "README~1"}));

    // Each name opens its own file.
    std::set<std::string> texts;
    for (const std::string& name : names) {
        const HFILE f = _lopen(("C:\\Q\\" + name).c_str(), OF_READ);
        ASSERT_GE(f, 0) << name;
        char text[16] = {};
        _lread(f, text, sizeof text - 1);
        texts.insert(text);
        _lclose(f);
    }
    // Six different texts show that no two names reach the same file.
    EXPECT_EQ(texts,
              std::set<std::string>({"report", "summary", "budget", "taken", "lower", "upper"}));

    // The same names on every call, and when other names join them: even a
    // plain alias stays with its file when a name sharing it appears.
    EXPECT_EQ(list("C:\\Q\\*.*", 0), names);
    write_host("q/monthly accounts.sql", "");
    write_host("q/budget 1993.txt", "");
    const Names after = list("C:\\Q\\*.*", 0);
    for (const std::string& name : names) {
        EXPECT_NE(std::find(after.begin(), after.end(), name), after.end()) << name;
    }
    // The two newcomers bring eight names, all still different from each other.
    EXPECT_EQ(after.size(), 8u);
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()).size(), 8u);

    // Host names are found too, without regard to case.
    const HFILE f = _lopen("C:\\Q\\LONG DIRECTORY NAME\\..\\Monthly Report.SQL", OF_READ);
    ASSERT_GE(f, 0);
    char text[16] = {};
    _lread(f, text, sizeof text - 1);
    EXPECT_STREQ(text, "report");
    _lclose(f);
    EXPECT_EQ(list("C:\\Q\\LONGDI~1\\*.SQL", 0), Names({"INNER.SQL"}));
}

TEST_F(DosNamespace, AnAliasStaysWithItsFileWhileItExists) {
    write_host("q/monthly report.sql", "report");
    OFSTRUCT of{};
    // Opening by the alias here ties MONTHL~1.SQL to "monthly report.sql" before the other files
    // appear.
    const HFILE opened = OpenFile("C:\\Q\\MONTHL~1.SQL", &of, OF_READ);
    ASSERT_GE(opened, 0);
    _lclose(opened);
    // Another program makes a file of a similar name, and one named like the
    // alias itself; the alias still saves to the file it was given to.
    write_host("q/monthly summary.sql", "summary");
    write_host("q/MONTHL~1.SQL", "named so");
    const HFILE saved = OpenFile("C:\\Q\\MONTHL~1.SQL", &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(saved, 0);
    EXPECT_EQ(_lwrite(saved, "saved", 5), 5u);
    EXPECT_EQ(_lclose(saved), 0);
    EXPECT_EQ(read_host("q/monthly report.sql"), "saved");
    EXPECT_EQ(read_host("q/monthly summary.sql"), "summary");
    EXPECT_EQ(read_host("q/MONTHL~1.SQL"), "named so");
    // The save went into the existing file: the folder still holds only the three files written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home_ + "/q"), {}), 3);

    // Another process (a later run, or another program of the desktop) gets
    // the same names for the same files.
    const auto probe = [] {
        std::string out;
        FILE* pipe = popen(DOS_PROBE " 'C:\\Q\\*.SQL'", "r");
        char line[128];
        while (pipe && fgets(line, sizeof line, pipe))
            out += line;
        if (pipe) pclose(pipe);
        return out;
    };
    const std::string seen = probe();
    EXPECT_NE(seen.find("MONTHL~1.SQL saved\n"), std::string::npos) << seen;
    // In that other process, the two newer files get hashed aliases while MONTHL~1.SQL still opens
    // the saved file.
    EXPECT_TRUE(std::regex_search(seen, std::regex("MO[0-9A-F]{4}~1\\.SQL summary\n"))) << seen;
    EXPECT_TRUE(std::regex_search(seen, std::regex("MO[0-9A-F]{4}~1\\.SQL named so\n"))) << seen;

    // Once the file is gone, its alias is free for a newcomer.
    std::filesystem::remove(home_ + "/q/monthly report.sql");
    // A listing after the removal lets the alias go before the newcomer is written, so "monthly
    // zebra.sql" can take MONTHL~1.SQL.
    list("C:\\Q\\*.*", 0);
    write_host("q/monthly zebra.sql", "zebra");
    EXPECT_NE(probe().find("MONTHL~1.SQL zebra\n"), std::string::npos);
}

TEST_F(DosNamespace, ADamagedAliasStoreGivesNoInvalidOrSharedName) {
    for (const char* name : {"q/monthly report.sql", "q/monthly summary.sql", "q/notes.txt"})
        write_host(name, "x");
    // The folder's device and inode number name it in the store's F line.
    struct stat folder {};
    ASSERT_EQ(::stat((home_ + "/q").c_str(), &folder), 0);
    // Aliases no program gives: not an 8.3 name, and one that only letter
    // case tells from the 8.3 name of another file.
    std::ofstream(root_ + "/win/DOSNAMES")
        << "F " << folder.st_dev << " " << folder.st_ino << " " << home_ << "/q\n"
        << "A MONTH/\xFF monthly%20report.sql\n"
        << "A notes.txt monthly%20summary.sql\n";
    const Names names = list("C:\\Q\\*.*", 0);
    ASSERT_EQ(names.size(), 3u);
    std::set<std::string> distinct;
    for (const std::string& name : names) {
        // Each listed name must still be a valid capital 8.3 name, and notes.txt must keep
        // NOTES.TXT rather than lose it to the stored alias.
        EXPECT_TRUE(std::regex_match(name, std::regex("[A-Z0-9_~]{1,8}(\\.[A-Z0-9_~]{1,3})?")))
            << name;
        distinct.insert(name);
    }
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_EQ(distinct.count("NOTES.TXT"), 1u);
}

TEST_F(DosNamespace, ProgramsNamingNewFilesAtOnceAgreeOnTheirAliases) {
    std::filesystem::create_directories(home_ + "/q");
    constexpr int kPrograms = 8;
    std::vector<pid_t> children;
    for (int n = 0; n < kPrograms; ++n) {
        // Each child process creates its file, lists the folder at about the same time as the
        // others, and writes down which alias opens its own text.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each program makes its file and notes the alias it sees for it.
            const std::string mine = std::to_string(n);
            std::ofstream(home_ + "/q/monthly " + mine + ".sql") << mine;
            std::string seen = "none";
            for (const std::string& name : list("C:\\Q\\*.SQL", 0)) {
                const HFILE f = _lopen(("C:\\Q\\" + name).c_str(), OF_READ);
                char text[8] = {};
                _lread(f, text, sizeof text - 1);
                _lclose(f);
                // A char array compared with std::string compares the text, so seen takes the
                // alias whose file holds this child's number.
                if (text == mine) seen = name;
            }
            std::ofstream(home_ + "/seen " + mine) << seen;
            // _exit ends the child without atexit handlers or static destructors, so the parent's
            // test run is not wound up a second time.
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children)
        waitpid(pid, nullptr, 0);
    const Names names = list("C:\\Q\\*.SQL", 0);
    // Eight different names for eight files; each alias a child saw must still open that child's
    // file after all have finished.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(),
              static_cast<std::size_t>(kPrograms));
    for (int n = 0; n < kPrograms; ++n) {
        const std::string seen = read_host("seen " + std::to_string(n));
        const HFILE f = _lopen(("C:\\Q\\" + seen).c_str(), OF_READ);
        char text[8] = {};
        _lread(f, text, sizeof text - 1);
        _lclose(f);
        EXPECT_EQ(text, std::to_string(n)) << seen << " has passed to another file";
    }
}

TEST_F(DosNamespace, AnAliasOpensAndSavesItsLongNamedFile) {
    write_host("q/monthly report.sql", "old text");
    OFSTRUCT of{};
    const HFILE f = OpenFile("C:\\Q\\MONTHL~1.SQL", &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(f, 0);
    // szPathName keeps the alias as the file's full name, and the create empties and writes the
    // long-named file instead of making a new one.
    EXPECT_STREQ(of.szPathName, "C:\\Q\\MONTHL~1.SQL");
    EXPECT_EQ(_lwrite(f, "new", 3), 3u);
    _lclose(f);
    EXPECT_EQ(read_host("q/monthly report.sql"), "new");
    // The folder lists one name, so no file of the alias's own name was made.
    EXPECT_EQ(list("C:\\Q\\*.*", 0), Names({"MONTHL~1.SQL"}));
}

TEST_F(DosNamespace, CreatesNewNamesOnTheHostAsTyped) {
    write_host("q/keep", "");
    // A new name is made on the host with its case and long form as typed, even though the folder
    // part q is given in lower case.
    const HFILE f = _lcreat("C:\\q\\New Query.Sql", 0);
    ASSERT_GE(f, 0);
    _lclose(f);
    OFSTRUCT of{};
    const HFILE g = OpenFile("q\\Other.sql", &of, OF_CREATE | OF_READWRITE);
    ASSERT_GE(g, 0);
    _lclose(g);
    // The full name OpenFile gives back is in capitals, though the host file keeps "Other.sql".
    EXPECT_STREQ(of.szPathName, "C:\\Q\\OTHER.SQL");
    EXPECT_TRUE(std::filesystem::exists(home_ + "/q/New Query.Sql"));
    EXPECT_TRUE(std::filesystem::exists(home_ + "/q/Other.sql"));
    // The new long name lists by its alias NEWQUE~1.SQL.
    EXPECT_EQ(list("C:\\Q\\*.SQL", 0), Names({"NEWQUE~1.SQL", "OTHER.SQL"}));
}

TEST_F(DosNamespace, NamesFollowChangesToAFolderListedBefore) {
    write_host("q/old.txt", "old");
    write_host("q/keep.txt", "keep");
    write_host("q/CAPS.TXT", "caps");
    // Folders left alone for a while have listings worth keeping.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    const auto host = [](const char* dos) {
        char path[512] = "";
        // DosNameToHostPath answers 0 on failure, shown here as "-".
        return DosNameToHostPath(dos, path, sizeof path, nullptr) ? std::string(path) : "-";
    };
    // Each name is looked up twice, so the changes that follow are checked against a folder
    // already read.
    EXPECT_EQ(host("C:\\Q\\OLD.TXT"), home_ + "/q/old.txt");
    EXPECT_EQ(host("C:\\Q\\OLD.TXT"), home_ + "/q/old.txt");
    EXPECT_EQ(host("C:\\Q\\CAPS.TXT"), home_ + "/q/CAPS.TXT");
    EXPECT_EQ(host("C:\\Q\\CAPS.TXT"), home_ + "/q/CAPS.TXT");
    // At once, in the same instant as those readings.
    std::filesystem::rename(home_ + "/q/old.txt", home_ + "/q/new.txt");
    std::filesystem::remove(home_ + "/q/CAPS.TXT");
    EXPECT_EQ(host("C:\\Q\\CAPS.TXT"), "-");
    write_host("q/a long name.txt", "long");
    write_host("q/KEEP.TXT", "upper");
    EXPECT_EQ(host("C:\\Q\\OLD.TXT"), "-");
    EXPECT_EQ(host("C:\\Q\\NEW.TXT"), home_ + "/q/new.txt");
    EXPECT_EQ(host("C:\\Q\\ALONGN~1.TXT"), home_ + "/q/a long name.txt");
    // The newcomer sorts first and takes the plain name; the other file an alias.
    EXPECT_EQ(host("C:\\Q\\KEEP.TXT"), home_ + "/q/KEEP.TXT");
    // keep.txt, KEEP.TXT, new.txt and "a long name.txt" make four.
    EXPECT_EQ(list("C:\\Q\\*.*", 0).size(), 4u);
}

TEST_F(DosNamespace, EachListedNameLeadsBothWaysToItsOwnFile) {
    // Each folder holds names that differ only in case or that look like aliases of each other, so
    // every one needs its own name that leads only to it.
    const std::vector<Names> folders = {
        {"tmp", "TMP"},
        {"Tmp"},
        {"ab.txt", "aB.txt", "AB.txt"},
        {"readme", "notes.sql"},
        {"monthly report.sql", "MONTHL~1.SQL", "monthl~2.sql"},
        {"sub/inner.txt", "SUB2/inner.txt"},
    };
    // Lower-case versions of the listed names check that a name typed in any case still reaches
    // the same host file.
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string folder = "f" + std::to_string(i);
        for (const std::string& name : folders[i])
            write_host(folder + "/" + name, name);
        const std::string dos_folder = "C:\\" + upper_ascii_of(folder) + "\\";
        // Named before the folder was ever listed, and after.
        std::map<std::string, std::string> first;
        for (const auto& entry : std::filesystem::directory_iterator(home_ + "/" + folder)) {
            char dos[512] = "";
            // A host path is named before the folder is ever listed, so the names given first can
            // be checked against the ones the listing gives later.
            HostPathToDosName(entry.path().c_str(), dos, sizeof dos);
            first[entry.path().string()] = dos;
        }
        const Names names = list((dos_folder + "*.*").c_str(), FA_DIREC);
        std::set<std::string> hosts;
        for (const std::string& name : names) {
            // ".." leads out of the folder and has no file of its own here.
            if (name == "..") continue;
            SCOPED_TRACE(folder + ": " + name);
            char host[512] = "";
            ASSERT_GT(DosNameToHostPath((dos_folder + name).c_str(), host, sizeof host, nullptr),
                      0);
            hosts.insert(host);
            char typed[512] = "";
            DosNameToHostPath((dos_folder + lower(name)).c_str(), typed, sizeof typed, nullptr);
            EXPECT_STREQ(typed, host);
            char dos[512] = "";
            ASSERT_GT(HostPathToDosName(host, dos, sizeof dos), 0);
            EXPECT_EQ(dos, dos_folder + name);
            EXPECT_EQ(first[host], dos_folder + name);
        }
        // As many different host paths as files written: every file is reached, and no two names
        // share one.
        EXPECT_EQ(hosts.size(), folders[i].size()) << folder;
    }
}

TEST_F(DosNamespace, ListsDirectoriesAndFilesByPattern) {
    write_host("d/a.sql", "12345");
    write_host("d/b.txt", "");
    write_host("d/sub/c.sql", "");
    write_host("d/x.sql/inside", "");
    // Without FA_DIREC only files match; with it the folder x.sql matches *.SQL too, and
    // DLS_ALLDIRECTORIES adds every folder, sub and .., whatever the pattern.
    EXPECT_EQ(list("C:\\D\\*.SQL", 0), Names({"A.SQL"}));
    EXPECT_EQ(list("C:\\D\\*.SQL", FA_DIREC), Names({"A.SQL", "X.SQL"}));
    EXPECT_EQ(list("C:\\D\\*.SQL", FA_DIREC | DLS_ALLDIRECTORIES),
              Names({"..", "A.SQL", "SUB", "X.SQL"}));
    // Only the folder d lies in home_ here, so the root of C lists D alone.
    EXPECT_EQ(list("C:\\*.*", FA_DIREC), Names({"D"}));
    EXPECT_EQ(list("C:\\D\\NOPE\\*.*", 0), Names({}));
    // For a missing folder the call returns -1 with ENOENT before any callback, so a null callback
    // is never reached.
    EXPECT_EQ(DosListDirectory("C:\\D\\NOPE\\*.*", 0, nullptr, 0), -1);
    EXPECT_EQ(GetFileErrno(), ENOENT);

    struct Seen {
        DOSDIRENTRY entry{};
    } seen;
    // The callback returns FALSE after the first entry, so listing stops and the call returns the
    // one entry passed.
    EXPECT_EQ(DosListDirectory(
                  "C:\\D\\A.SQL", 0,
                  [](const DOSDIRENTRY* e, LPARAM out) {
                      reinterpret_cast<Seen*>(out)->entry = *e;
                      return FALSE;
                  },
                  reinterpret_cast<LPARAM>(&seen)),
              1);
    EXPECT_STREQ(seen.entry.szName, "A.SQL");
    // dwSize holds the file's byte count: five bytes, "12345".
    EXPECT_EQ(seen.entry.dwSize, 5u);
    EXPECT_EQ(seen.entry.bAttributes & FA_DIREC, 0);
    EXPECT_GE(seen.entry.wDate >> 9, 40);  // written after 2020
}

}  // namespace
