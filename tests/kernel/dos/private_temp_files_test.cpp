// Files that programs name to each other in the private temporary folder:
// what may be opened or deleted, never waiting on a FIFO, and the cleaning of
// what programs that have gone left behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "kyx/temp_files.h"
#include "platform/kernel/dos/host_path.h"
#include "platform/kernel/dos/private_temp_files.h"
#include "platform/kernel/dos/temp_directory.h"
#include "platform/kernel/dos/temp_file_lock.h"
#include "platform/kernel/dos/temp_leftovers.h"
#include "support/dos_sandbox.h"
#include "win/files.h"

namespace {

// Each test runs in a DosSandbox, whose home_ folder and write_host/read_host helpers are used
// throughout; SetUp adds the host path of the private temporary folder in folder_.
class PrivateTempFiles : public DosSandbox {
protected:
    void SetUp() override {
        DosSandbox::SetUp();
        // A fatal failure here stops the test before its body runs, so every test body may rely on
        // folder_ being filled.
        ASSERT_EQ(kernel::private_temp_directory(folder_), 0);
    }
    // Makes a regular file in the folder, last written `age` seconds ago.
    std::string make(const std::string& name, int age = 0) {
        const std::string path = folder_ + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, "data", 4), 4);
        // Both the access and modification times are set back by age; the cleaning tests pass the
        // grace period plus 5 seconds to make a file old, while the default of 0 makes it young.
        const struct timespec times[2] = {{::time(nullptr) - age, 0}, {::time(nullptr) - age, 0}};
        EXPECT_EQ(::futimens(fd, times), 0);
        ::close(fd);
        return path;
    }
    static bool exists(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0;
    }
    // A host path with no DOS name becomes an empty string, which the first test catches before
    // calling anything.
    std::string dos(const std::string& host) { return kernel::host_to_dos_path(host).value_or(""); }

    std::string folder_;
};

TEST_F(PrivateTempFiles, OnlyRegularFilesOfTheFolderAreOpenedOrDeleted) {
    write_host("MINE.SQL", "a user's file");
    const std::string mine = home_ + "/MINE.SQL";
    // Refused kinds are set up one per case: a link to a user's file, a FIFO, a directory, and a
    // regular file one level below the folder.
    ASSERT_EQ(::symlink(mine.c_str(), (folder_ + "/LINK.TMP").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder_ + "/PIPE.TMP").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((folder_ + "/DIR.TMP").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((folder_ + "/SUB").c_str(), 0700), 0);
    const std::string deeper = folder_ + "/SUB/DEEP.TMP";
    ASSERT_EQ(::close(::open(deeper.c_str(), O_WRONLY | O_CREAT, 0600)), 0);
    struct Case {
        const char* what;
        std::string host;
        int error;  // of OpenTempFile and DeleteTempFile; 0: both work
    } const cases[] = {
        {"a user's file elsewhere", mine, EACCES},
        {"a link in the folder", folder_ + "/LINK.TMP", EACCES},
        {"a FIFO in the folder", folder_ + "/PIPE.TMP", EACCES},
        {"a folder in the folder", folder_ + "/DIR.TMP", EACCES},
        {"a file below the folder", deeper, EACCES},
        {"a missing file", folder_ + "/GONE.TMP", ENOENT},
        {"a request in the folder", make("~KY0001.TMP"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The missing file's DOS name is built from the folder's DOS name plus the file name, not
        // from its own host path.
        const std::string name = c.error == ENOENT ? dos(folder_) + "\\GONE.TMP" : dos(c.host);
        ASSERT_FALSE(name.empty());
        const HFILE file = OpenTempFile(name.c_str());
        // A handle is expected only for the case whose error is 0, and GetFileErrno must then read
        // 0 too, so a success leaves no stale error behind.
        EXPECT_EQ(file >= 0, c.error == 0);
        EXPECT_EQ(GetFileErrno(), c.error);
        if (file >= 0) {
            char bytes[4];
            // make wrote exactly the 4 bytes "data", so a full 4-byte read shows the accepted file
            // was opened for ordinary reading.
            EXPECT_EQ(_lread(file, bytes, 4), 4u) << "reads block again";
            _lclose(file);
        }
        EXPECT_EQ(DeleteTempFile(name.c_str()), c.error == 0);
        // Refused files must survive DeleteTempFile, while the accepted request is removed and the
        // missing file stays missing.
        EXPECT_EQ(exists(c.host), c.error == EACCES);
    }
    // The user's file keeps its content even though the link case reached it through the folder.
    EXPECT_EQ(read_host("MINE.SQL"), "a user's file");
}

TEST_F(PrivateTempFiles, AFifoOrDeviceNamedAnywhereIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((home_ + "/PIPE").c_str(), 0600), 0);
    // A FIFO in home, a character device and the folder itself are each refused with EACCES; a
    // FIFO opened for reading with no writer could block in open, so getting an answer at all
    // shows no wait happened.
    for (const std::string& path : {home_ + "/PIPE", std::string("/dev/zero"), folder_}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(kernel::open_regular_file(path, false), -1);
        EXPECT_EQ(errno, EACCES);
    }
    write_host("REQ", "x");
    const int fd = kernel::open_regular_file(home_ + "/REQ", false);
    ASSERT_GE(fd, 0);
    // A regular file comes back without O_NONBLOCK, so later reads on it block as usual.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    ::close(fd);
}

TEST_F(PrivateTempFiles, OnlyLeftoversOfProgramsThatHaveGoneAreCleaned) {
    // Five seconds past the grace period makes the old files eligible by age alone.
    const int old = kernel::kLeftoverGraceSeconds + 5;
    const std::string held = make("DBA00001.RSP", old);
    // This process holds DBA00001, so its age alone must not get it removed.
    kernel::TempFileLock lock = kernel::TempFileLock::hold(held);
    ASSERT_TRUE(lock.held());
    const std::string in_flight = make("DBA00002.RSP", old);
    const std::string young = make("DBA00003.RSP");
    const std::string other_name = make("NOTES.TXT", old);
    const std::string left = make("DBA00004.RSP", old);
    // A program killed while it held its file: the system drops its claim.
    const std::string killed = make("DBA00005.RSP", old);
    // The child kills itself with SIGKILL only when its claim succeeded; SIGTERM makes the signal
    // check below fail, which tells a failed claim from a claim the system dropped.
    const pid_t child = ::fork();
    if (child == 0) {
        kernel::TempFileLock claim = kernel::TempFileLock::hold(killed);
        ::kill(::getpid(), claim.held() ? SIGKILL : SIGTERM);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // A link matching the pattern and pointing at NOTES.TXT must be neither removed nor followed.
    ASSERT_EQ(::symlink(other_name.c_str(), (folder_ + "/DBA00006.RSP").c_str()), 0);

    // The callback reports in_flight as still in use, so it is kept although it is old and unheld.
    const int removed =
        kernel::remove_temp_leftovers("DBA?????.RSP", kernel::kLeftoverGraceSeconds,
                                      [&](const std::string& path) { return path == in_flight; });
    // Only left and killed go: held is locked, in_flight is claimed by the callback, young is
    // inside the grace period, NOTES.TXT does not match, and DBA00006.RSP is a link, which stays.
    EXPECT_EQ(removed, 2);
    const std::set<std::string> gone = {left, killed};
    for (const std::string& path :
         {held, in_flight, young, other_name, left, killed, folder_ + "/DBA00006.RSP"}) {
        EXPECT_EQ(exists(path), gone.count(path) == 0) << path;
    }
    // Released, the held file is a leftover too.
    lock.release();
    // With a grace of 0 and an empty callback, the released file is now the only match, so the
    // count is 1.
    EXPECT_EQ(kernel::remove_temp_leftovers("DBA00001.RSP", 0, {}), 1);
}

TEST_F(PrivateTempFiles, ProgramsHoldAndReleaseTheirFilesByHostPath) {
    char folder[256];
    // With room to spare, the answer is the length of the path without its terminating NUL.
    ASSERT_EQ(GetPrivateTempFolder(folder, sizeof folder), static_cast<int>(folder_.size()));
    EXPECT_EQ(folder, folder_);
    // A buffer exactly as long as the path has no room for the NUL, so the call answers 0 and sets
    // ERANGE.
    EXPECT_EQ(GetPrivateTempFolder(folder, static_cast<int>(folder_.size())), 0);
    EXPECT_EQ(errno, ERANGE);

    write_host("MINE.SQL", "a user's file");
    // A host path outside the folder can be neither held nor deleted; DeleteHostTempFile returns
    // the error number itself rather than a flag.
    EXPECT_EQ(HoldTempFile((home_ + "/MINE.SQL").c_str()), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(DeleteHostTempFile((home_ + "/MINE.SQL").c_str()), EACCES);
    EXPECT_GE(OpenHostFileForReading((home_ + "/MINE.SQL").c_str(), FALSE), 0)
        << "any regular file opens when it need not be private";

    // A held file outlives the cleaning of leftovers until it is released.
    const int old = kernel::kLeftoverGraceSeconds + 5;
    const std::string held = make("DBA00001.RSP", old);
    // The descriptor HoldTempFile returns is what ReleaseTempFile later takes.
    const int fd = HoldTempFile(held.c_str());
    ASSERT_GE(fd, 0);
    const auto clean = [] {
        return kernel::remove_temp_leftovers("DBA?????.RSP", kernel::kLeftoverGraceSeconds,
                                             [](const std::string&) { return false; });
    };
    // While the file is held, cleaning removes nothing, even though the file is old and matches.
    EXPECT_EQ(clean(), 0);
    EXPECT_TRUE(exists(held));
    ReleaseTempFile(fd);
    EXPECT_EQ(clean(), 1);
    EXPECT_FALSE(exists(held));
    // After cleaning, deleting the same path reports ENOENT, which tells a missing file from a
    // refused one.
    EXPECT_EQ(DeleteHostTempFile(held.c_str()), ENOENT);
}

}  // namespace
