// The serving DBA as a real process on a private desktop, with this test
// playing KY's frames (class "Ky"): the greeting, the readiness question, a
// query answered with a response file named in an atom, a refused login, the
// goodbye, and a DBA killed in the middle of a query.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dba/support/exchange_files.h"
#include "platform/kernel/dos/host_path.h"
#include "platform/kernel/dos/name_resolver.h"
#include "platform/kernel/dos/temp_directory.h"
#include "support/desktop_sandbox.h"
#include "windows.h"

extern char** environ;

namespace {

using test::pump_until;

struct FrameLog {
    HWND logged_on = 0;  // wParam of the last TamorLogOn
    int log_offs = 0;
    LPARAM response = 0;  // lParam of the last TamorResponse
    int responses = 0;
    std::vector<LPARAM> all;  // lParam of every TamorResponse
};

UINT msgInitiate, msgLogOff, msgLogOn, msgQuery, msgResponse, msgStatus;
std::map<HWND, FrameLog> frames;

LRESULT CALLBACK KYTESTFRAMEPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= 0xC000) {
        FrameLog& log = frames[hwnd];
        if (msg == msgLogOn) log.logged_on = wParam;
        if (msg == msgLogOff) ++log.log_offs;
        if (msg == msgResponse) {
            log.response = lParam;
            log.all.push_back(lParam);
            ++log.responses;
        }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class DbaServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A desktop, a Windows directory and a temporary directory of our own,
        // which the DBA inherits.
        dir_ =
            new test::DesktopSandbox("dbaserver", {.windows_directory = true, .temp_folder = true});
        ::setenv("KY_SCREEN_BACKEND", "headless", 1);
        dba_test::write_file(dir_->file("WIN.INI"), "[TamorDba]\r\nQueryTimeout=0\r\n");
        std::string add =
            std::string("printf 'secret\\n' | '") + DBA_EXECUTABLE + "' /adduser adam";
        ASSERT_EQ(std::system(add.c_str()), 0);
        msgInitiate = RegisterWindowMessage(DBA_MSG_INITIATE);
        msgLogOff = RegisterWindowMessage(DBA_MSG_LOGOFF);
        msgLogOn = RegisterWindowMessage(DBA_MSG_LOGON);
        msgQuery = RegisterWindowMessage(DBA_MSG_QUERY);
        msgResponse = RegisterWindowMessage(DBA_MSG_RESPONSE);
        msgStatus = RegisterWindowMessage(DBA_MSG_STATUS);
        WNDCLASS wc{};
        wc.lpfnWndProc = KYTESTFRAMEPROC;
        wc.lpszClassName = "Ky";
        ASSERT_TRUE(RegisterClass(&wc));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void TearDown() override {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (auto& [hwnd, log] : frames)
            DestroyWindow(hwnd);
        frames.clear();
        std::string folder;
        if (kernel::private_temp_directory(folder) == 0) std::filesystem::remove_all(folder);
    }

    static HWND make_frame() {
        HWND hwnd = CreateWindow("Ky", "Query Editor", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0,
                                 nullptr);
        frames[hwnd] = FrameLog{};
        return hwnd;
    }

    // Starts "dba /s+" as a process of its own; the test owns its pid.
    void start_dba() {
        char arg0[] = "dba", arg1[] = "/s+";
        char* argv[] = {arg0, arg1, nullptr};
        ASSERT_EQ(::posix_spawn(&pid_, DBA_EXECUTABLE, nullptr, nullptr, argv, environ), 0);
    }

    // Takes a login and a pad text; writes a request file and posts
    // TamorQuery for it to the DBA with `frame` and `pad`; answers the
    // request's host path.
    std::string post_query(HWND dba, HWND frame, WORD pad, const std::string& user,
                           const std::string& password, const std::string& text) {
        // Where KY makes its requests: the private temporary folder.
        std::string folder;
        EXPECT_EQ(kernel::private_temp_directory(folder), 0);
        std::string path = folder + "/KY" + std::to_string(++requests_) + ".TMP";
        dba_test::write_file(path, dba_test::request_bytes(user, password, text));
        std::string dos = kernel::host_to_dos_path(path).value_or("");
        ATOM atom = GlobalAddAtom(dos.c_str());
        EXPECT_NE(atom, 0);
        EXPECT_TRUE(PostMessage(dba, msgQuery, frame, MAKELONG(atom, pad)));
        return path;
    }

    // Posts TamorQuery naming `host` (by its DOS name) from `frame` for `pad`.
    static void post_name(HWND dba, HWND frame, WORD pad, const std::string& host) {
        std::string dos = kernel::host_to_dos_path(host).value_or("");
        ASSERT_FALSE(dos.empty()) << host;
        ATOM atom = GlobalAddAtom(dos.c_str());
        ASSERT_NE(atom, 0);
        EXPECT_TRUE(PostMessage(dba, msgQuery, frame, MAKELONG(atom, pad)));
    }

    // The names in the private temporary folder.
    static std::set<std::string> temp_names() {
        std::string folder;
        EXPECT_EQ(kernel::private_temp_directory(folder), 0);
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Takes TamorResponse's lParam and the pad expected in it; reads and
    // deletes the atom and the response file it names, as KY does; answers
    // the file's records.
    static dba_test::Response take_response(LPARAM lParam, WORD pad) {
        EXPECT_EQ(HIWORD(lParam), pad);
        char name[261] = "";
        UINT length = GlobalGetAtomName(LOWORD(lParam), name, sizeof name);
        EXPECT_GT(length, 0u);
        EXPECT_EQ(GlobalDeleteAtom(LOWORD(lParam)), 0);
        kernel::ResolvedPath resolved;
        EXPECT_EQ(kernel::resolve_dos_name(name, kernel::LastComponent::kMustExist, resolved), 0)
            << name;
        std::string bytes = dba_test::read_file(resolved.host);
        ::unlink(resolved.host.c_str());
        return dba_test::parse_response(bytes);
    }

    static inline test::DesktopSandbox* dir_ = nullptr;  // for the suite
    pid_t pid_ = 0;
    int requests_ = 0;
};

TEST_F(DbaServerTest, GreetsAnswersQueriesAndSaysGoodbye) {
    HWND early = make_frame();  // running before the DBA: greeted at its start
    start_dba();
    ASSERT_TRUE(pump_until([&] { return frames[early].logged_on != 0; }));
    HWND dba = frames[early].logged_on;
    EXPECT_EQ(FindWindow(DBA_CLASS, DBA_TITLE), dba);

    HWND late = make_frame();  // started after it: greets it with TamorInitiate
    PostMessage(dba, msgInitiate, late, 0);
    ASSERT_TRUE(pump_until([&] { return frames[late].logged_on != 0; }));
    EXPECT_EQ(frames[late].logged_on, dba);
    EXPECT_NE(SendMessage(dba, msgStatus, late, 0), 0) << "ready";

    // A query with a table; the request file is the DBA's and goes.
    std::string request = post_query(dba, late, 0x1234, "adam", "secret",
                                     "SELECT 7 AS n, 'pen' AS name\r\nUNION ALL SELECT 22, NULL");
    ASSERT_TRUE(pump_until([&] { return frames[late].responses == 1; }));
    dba_test::Response ok = take_response(frames[late].response, 0x1234);
    EXPECT_EQ(ok.find(RecErrorText), nullptr) << ok.error_text();
    EXPECT_EQ(ok.word(RecCounts, 2, 4), 2u) << "selected";
    ASSERT_NE(ok.find(RecText), nullptr);
    EXPECT_EQ(dba_test::decode_text(ok.find(RecText)->data),
              " n  name\r\n--  ----\r\n 7  pen\r\n22  NULL\r\n");
    EXPECT_FALSE(dba_test::file_exists(request));

    // A wrong login is answered as an error, and nothing runs.
    post_query(dba, early, 0x0042, "adam", "guess", "CREATE TABLE never(x)");
    ASSERT_TRUE(pump_until([&] { return frames[early].responses == 1; }));
    dba_test::Response refused = take_response(frames[early].response, 0x0042);
    EXPECT_EQ(refused.error_text(), "Login failed for user 'adam'");

    // An atom that names no file is answered as an error too.
    PostMessage(dba, msgQuery, early, MAKELONG(GlobalAddAtom("C:\\NO\\SUCH.TMP"), 7));
    ASSERT_TRUE(pump_until([&] { return frames[early].responses == 2; }));
    EXPECT_NE(take_response(frames[early].response, 7).error_text().find("does not exist"),
              std::string::npos);

    // Closing it: both frames hear the goodbye and the program ends.
    PostMessage(dba, WM_CLOSE, 0, 0);
    ASSERT_TRUE(
        pump_until([&] { return frames[early].log_offs == 1 && frames[late].log_offs == 1; }));
    int status = -1;
    bool ended = false;
    ASSERT_TRUE(
        pump_until([&] { return ended = ended || ::waitpid(pid_, &status, WNOHANG) == pid_; }));
    pid_ = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(SendMessage(dba, msgStatus, late, 0), 0) << "a DBA that has gone answers 0";
}

TEST_F(DbaServerTest, ClosedInTheMiddleOfAQueryItAnswersEveryQueryBeforeItsGoodbye) {
    HWND frame = make_frame();
    start_dba();
    ASSERT_TRUE(pump_until([&] { return frames[frame].logged_on != 0; }));
    HWND dba = frames[frame].logged_on;
    post_query(
        dba, frame, 1, "adam", "secret",
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
    std::string waiting = post_query(dba, frame, 2, "adam", "secret", "SELECT 1");
    ASSERT_TRUE(pump_until([&] { return SendMessage(dba, msgStatus, frame, 0) == 0; }));

    PostMessage(dba, WM_CLOSE, 0, 0);
    ASSERT_TRUE(pump_until([&] { return frames[frame].log_offs == 1; }));
    ASSERT_EQ(frames[frame].responses, 2) << "both answered before the goodbye";
    EXPECT_NE(take_response(frames[frame].all[0], 1).error_text(), "");
    EXPECT_EQ(take_response(frames[frame].all[1], 2).error_text(),
              "The Database Administrator ended before the query could run");
    EXPECT_FALSE(dba_test::file_exists(waiting)) << "a request that never ran is still removed";
}

TEST_F(DbaServerTest, DbaKilledInTheMiddleOfAQueryLeavesTheFrameRunning) {
    HWND frame = make_frame();
    start_dba();
    ASSERT_TRUE(pump_until([&] { return frames[frame].logged_on != 0; }));
    HWND dba = frames[frame].logged_on;

    // A query that never ends (no time bound is set): the DBA is busy, and
    // still answers at once.
    std::string request = post_query(
        dba, frame, 1, "adam", "secret",
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
    ASSERT_TRUE(pump_until([&] { return SendMessage(dba, msgStatus, frame, 0) == 0; }));
    EXPECT_TRUE(pump_until([&] { return !dba_test::file_exists(request); }))
        << "the request is read and deleted before the query runs";

    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
    ASSERT_TRUE(pump_until([&] { return !IsWindow(dba); }));
    EXPECT_EQ(SendMessage(dba, msgStatus, frame, 0), 0);
    EXPECT_EQ(frames[frame].responses, 0);
    EXPECT_TRUE(IsWindow(frame));

    // What it left: the response it had reserved. A DBA started later
    // cleans it, and only what belongs to no running program: a request on
    // its way (named in an atom) and a file just made stay.
    std::string folder;
    ASSERT_EQ(kernel::private_temp_directory(folder), 0);
    const std::set<std::string> left = temp_names();
    ASSERT_FALSE(left.empty());
    for (const std::string& name : left)
        EXPECT_EQ(name.rfind("DBA", 0), 0u) << name;  // the answer and its part
    const std::string on_its_way = folder + "/~KY0A7E.TMP";
    dba_test::write_file(on_its_way, dba_test::request_bytes("adam", "secret", "SELECT 1"));
    ASSERT_NE(GlobalAddAtom(kernel::host_to_dos_path(on_its_way).value_or("").c_str()), 0);
    const std::string just_made = folder + "/~KY0BAD.TMP";
    dba_test::write_file(just_made, "");
    const timespec long_ago[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
    for (const std::string& name : temp_names()) {
        if (folder + "/" + name == just_made) continue;
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder + "/" + name).c_str(), long_ago, 0), 0);
    }
    start_dba();
    ASSERT_TRUE(pump_until([&] { return frames[frame].logged_on != dba; }));
    std::set<std::string> kept;
    for (const std::string& path : {on_its_way, just_made})
        kept.insert(std::filesystem::path(path).filename().string());
    EXPECT_EQ(temp_names(), kept);
}

TEST_F(DbaServerTest, NamesOfFilesElsewhereLinksAndFifosAreRefusedAndLeftAlone) {
    HWND frame = make_frame();
    start_dba();
    ASSERT_TRUE(pump_until([&] { return frames[frame].logged_on != 0; }));
    HWND dba = frames[frame].logged_on;
    // Busy with a query that never ends, so that more than 16 would wait.
    post_query(
        dba, frame, 1, "adam", "secret",
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
    ASSERT_TRUE(pump_until([&] { return SendMessage(dba, msgStatus, frame, 0) == 0; }));

    // A user's files holding well-formed requests, named directly or by a
    // link in the folder, and a FIFO in the folder.
    const std::string request = dba_test::request_bytes("adam", "secret", "SELECT 1");
    std::vector<std::string> mine;
    for (int i = 0; i < 18; ++i) {
        mine.push_back(dir_->file("mine" + std::to_string(i) + ".sql"));
        dba_test::write_file(mine.back(), request);
        post_name(dba, frame, static_cast<WORD>(10 + i), mine.back());
    }
    std::string folder;
    ASSERT_EQ(kernel::private_temp_directory(folder), 0);
    ASSERT_EQ(::symlink(mine[0].c_str(), (folder + "/~KYLINK.TMP").c_str()), 0);
    post_name(dba, frame, 40, folder + "/~KYLINK.TMP");
    ASSERT_EQ(::mkfifo((folder + "/~KYPIPE.TMP").c_str(), 0600), 0);
    post_name(dba, frame, 41, folder + "/~KYPIPE.TMP");

    ASSERT_TRUE(pump_until([&] { return frames[frame].responses == 20; }));
    for (LPARAM answer : frames[frame].all) {
        SCOPED_TRACE(HIWORD(answer));
        EXPECT_NE(take_response(answer, HIWORD(answer)).error_text().find("temporary folder"),
                  std::string::npos);
    }
    EXPECT_EQ(SendMessage(dba, msgStatus, frame, 0), 0) << "still answering, still busy";
    PostMessage(dba, WM_CLOSE, 0, 0);
    ASSERT_TRUE(pump_until([&] { return frames[frame].log_offs == 1; }));
    int status = -1;
    bool ended = false;
    ASSERT_TRUE(
        pump_until([&] { return ended = ended || ::waitpid(pid_, &status, WNOHANG) == pid_; }));
    pid_ = 0;
    ASSERT_EQ(frames[frame].responses, 21) << "the running query answered as cancelled";
    take_response(frames[frame].all[20], 1);
    for (const std::string& path : mine)
        EXPECT_EQ(dba_test::read_file(path), request) << path;
    struct stat st {};
    EXPECT_EQ(::lstat((folder + "/~KYLINK.TMP").c_str(), &st), 0);
    EXPECT_EQ(::lstat((folder + "/~KYPIPE.TMP").c_str(), &st), 0);
}

TEST_F(DbaServerTest, AQueryForAWindowThatIsNotThereIsNotAnswered) {
    HWND frame = make_frame();
    start_dba();
    ASSERT_TRUE(pump_until([&] { return frames[frame].logged_on != 0; }));
    HWND dba = frames[frame].logged_on;
    HWND gone = make_frame();
    DestroyWindow(gone);
    post_query(dba, 0, 1, "adam", "secret", "SELECT 1");
    post_query(dba, gone, 2, "adam", "secret", "SELECT 2");
    // Handled in order: once this one is answered, so are those.
    post_query(dba, frame, 3, "adam", "secret", "SELECT 3");
    ASSERT_TRUE(pump_until([&] { return frames[frame].responses == 1; }));
    take_response(frames[frame].response, 3);
    EXPECT_EQ(temp_names(), std::set<std::string>{}) << "no request or response is left";
}

}  // namespace
