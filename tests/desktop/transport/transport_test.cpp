// Programs as separate processes on one private desktop: registered messages,
// atoms, the window directory, posts and sends, dead programs, instances,
// WinExec and the credential check.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "dba_exchange.h"
#include "peer_process.h"
#include "platform/desktop/client.h"
#include "platform/desktop/clipboard_file.h"
#include "platform/desktop/robot_script.h"
#include "platform/desktop/runtime_folder.h"
#include "platform/desktop/server.h"
#include "platform/kernel/dos/host_path.h"
#include "support/desktop_sandbox.h"
#include "support/hang_guard.h"
#include "win/tasks.h"

namespace {

using desktop::Client;
using desktop_test::PeerProcess;

// The show command given to WinExec; the started peer reports it back as show=7 in its title.
constexpr unsigned kSwShowMinNoActive = 7;

// Each test gets its own sandboxed desktop, so the peers it starts share one server with nothing
// from another test. TearDown resets self_ before the sandbox, so this connection closes while its
// desktop still exists.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The peers (and this process's own façade calls) find the desktop
        // through the environment.
        sandbox_ = std::make_unique<test::DesktopSandbox>("t");
        base_ = sandbox_->folder();
        name_ = sandbox_->desktop();
    }
    void TearDown() override {
        self_.reset();
        sandbox_.reset();
    }
    // timeout_ms becomes the limit on how long a send waits for its answer; only the timeout test
    // passes a shorter one.
    Client::Options options(int timeout_ms = 30000) const {
        Client::Options o;
        o.desktop_name = name_;
        o.runtime_base = base_;
        o.send_timeout_ms = timeout_ms;
        return o;
    }
    // This test's own connection to the desktop.
    Client& self() {
        // Created on first use, so a test that never calls self() does not connect; the worker
        // thread in the post test uses this same Client.
        if (!self_) self_ = std::make_unique<Client>(options());
        return *self_;
    }
    // A window of `peer`, published with that class and title.
    static std::uint16_t window(PeerProcess& peer, const std::string& cls,
                                const std::string& title) {
        // The peer answers with a line ending in the new handle, which number extracts and which
        // is cast to the 16-bit handle type the client uses.
        return static_cast<std::uint16_t>(
            PeerProcess::number(peer.ask("window " + cls + " " + title)));
    }
    std::unique_ptr<test::DesktopSandbox> sandbox_;
    std::string base_;
    std::string name_;
    std::unique_ptr<Client> self_;
};

// Two peers and this process register each name, this process in upper case. All three must give
// the same number, at or above 0xC000, so registration ignores case and holds across the desktop.
TEST_F(DesktopTest, RegisteredMessagesHaveOneNumberInEveryProgram) {
    PeerProcess b, c;
    const auto& names = DBA_MESSAGE_NAMES;
    for (const char* name : names) {
        unsigned in_b = PeerProcess::number(b.ask(std::string("register ") + name));
        unsigned in_c = PeerProcess::number(c.ask(std::string("register ") + name));
        std::string upper(name);
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(ch));
        EXPECT_GE(in_b, 0xC000u) << name;
        EXPECT_EQ(in_b, in_c) << name;
        EXPECT_EQ(in_b, self().register_message(upper)) << name;
    }
    // Two different names must not share one number.
    EXPECT_NE(self().register_message(DBA_MSG_QUERY), self().register_message(DBA_MSG_STATUS));
}

// B adds the atom, and C names it, finds it with other case and deletes it. delete answers 0 on
// success; afterwards it answers the atom itself, as in the table test.
TEST_F(DesktopTest, AtomAddedInOneProgramIsReadAndDeletedInAnother) {
    PeerProcess b, c;
    unsigned atom = PeerProcess::number(b.ask("add C:\\TEMP\\~KY0001.TMP"));
    EXPECT_GE(atom, 0xC000u);
    EXPECT_EQ(c.ask("name " + std::to_string(atom)), "name C:\\TEMP\\~KY0001.TMP");
    EXPECT_EQ(PeerProcess::number(c.ask("find c:\\temp\\~ky0001.tmp")), atom);
    EXPECT_EQ(c.ask("delete " + std::to_string(atom)), "deleted 0");
    EXPECT_EQ(self().find_atom("C:\\TEMP\\~KY0001.TMP"), 0);
    EXPECT_EQ(c.ask("name " + std::to_string(atom)), "none");
    EXPECT_EQ(PeerProcess::number(c.ask("delete " + std::to_string(atom))), atom);
    // Integer atoms are the same everywhere without the table.
    EXPECT_EQ(b.ask("add #123"), "atom 123");
    EXPECT_EQ(c.ask("name 123"), "name #123");
}

// find_window matches class and title without regard to case, and a null part matches anything. A
// class and a title taken from two different windows find nothing.
TEST_F(DesktopTest, FindWindowSeesEveryProgramsTopLevelWindows) {
    PeerProcess b, c;
    auto dba = window(b, DBA_CLASS, DBA_TITLE);
    auto ky = window(c, "Ky", "Query Editor");
    EXPECT_EQ(self().find_window("tamordba", "DBA"), dba);
    EXPECT_EQ(self().find_window(std::nullopt, "query editor"), ky);
    EXPECT_EQ(self().find_window("Ky", std::nullopt), ky);
    EXPECT_EQ(self().find_window(DBA_CLASS, "Query Editor"), 0);
    // A retitle made by the peer must reach the directory, where the new title is found with
    // different case.
    c.ask("retitle " + std::to_string(ky) + " Query Editor - UNTITLED");
    EXPECT_EQ(self().find_window(std::nullopt, "Query Editor - Untitled"), ky);
    auto info = self().window_info(dba);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pid, b.pid());
    EXPECT_EQ(info->title, DBA_TITLE);
    // Only the two peer windows exist, and 0x7777 names no window.
    EXPECT_EQ(self().list_windows().size(), 2u);
    EXPECT_FALSE(self().window_info(0x7777));
}

// The peer prints posted values in decimal, so 0x555 appears as 1365, and the lParam 0x89ABCDEF
// must arrive with all 32 bits. By the expected replies, the peer answers 0x400 with wp * 1000 +
// lp, so 3 and 4 give 3004.
TEST_F(DesktopTest, PostedAndSentMessagesCarryPlainValues) {
    PeerProcess b;
    auto hwnd = window(b, "Peer", "B");
    EXPECT_EQ(self().send(hwnd, 0x400, 3, 4), 3004u);
    EXPECT_TRUE(self().post(hwnd, 0x555, 1, 0x89ABCDEF));
    EXPECT_EQ(b.line(),
              "posted " + std::to_string(hwnd) + " 1365 1 " + std::to_string(0x89ABCDEFu));
    EXPECT_FALSE(self().post(0x7777, 0x555, 0, 0)) << "no such window";
    // A worker thread of the program may post too.
    std::thread worker([&] { EXPECT_TRUE(self().post(hwnd, 0x558, 2, 3)); });
    worker.join();
    // 0x558 shows as 1368.
    EXPECT_EQ(b.line(), "posted " + std::to_string(hwnd) + " 1368 2 3");
}

// A send made between two posts must be handled between them: B's output shows post 1, send 2 and
// post 3 in that order.
TEST_F(DesktopTest, ProgramsTalkingDirectlyKeepTheOrderAndTheDesktopsWordOnWindows) {
    PeerProcess b;
    auto hb = window(b, "Peer", "B");
    std::string h = std::to_string(hb);
    EXPECT_TRUE(self().post(hb, 0x555, 1, 0));
    EXPECT_EQ(self().send(hb, 0x404, 2, 0), 1u);
    EXPECT_TRUE(self().post(hb, 0x555, 3, 0));
    EXPECT_EQ(b.line(), "posted " + h + " 1365 1 0");
    EXPECT_EQ(b.line(), "sent " + h + " 2");
    EXPECT_EQ(b.line(), "posted " + h + " 1365 3 0");
    // A window its program has given up is no one's: the send answers 0.
    EXPECT_EQ(b.ask("release " + h), "ok");
    EXPECT_EQ(self().send(hb, 0x400, 1, 1), 0u);
    EXPECT_FALSE(self().window_info(hb));
    // The same program can still publish another window and be reached through it: 1 and 2 give
    // 1002.
    auto other = window(b, "Peer", "B2");
    EXPECT_EQ(self().send(other, 0x400, 1, 2), 1002u);
}

// While this process waits in send, B sends back to our window, so the handler must run during the
// wait or both sides would block. The handler gives 7 * 10 + 8 = 78, and B adds one for 79.
TEST_F(DesktopTest, SenderServesSendsThatReachItWhileItWaits) {
    PeerProcess b;
    auto peer = window(b, "Peer", "B");
    auto mine = self().allocate_window();
    self().publish_window(mine, "Test", "A");
    // Only 0x400 to our own window gets wp * 10 + lp; every other message gets 0.
    self().set_send_handler([&](std::uint16_t hwnd, std::uint16_t msg, std::uint16_t wp,
                                std::uint32_t lp) -> std::uint32_t {
        return hwnd == mine && msg == 0x400 ? wp * 10 + lp : 0;
    });
    // B answers 0x401 by sending 0x400 (7, 8) back to us and adding one.
    EXPECT_EQ(self().send(peer, 0x401, mine, 0), 79u);
}

// B, handling 0x403, prints "inside" and then takes commands. The driver has B send to C, whose
// window sends back to ours, so our waiting send must serve a send that arrives from C. Then
// "return 5" ends B's handler, and our send answers 5.
TEST_F(DesktopTest, SenderServesSendsOfAThirdProgramWhileItWaits) {
    PeerProcess b, c;
    auto hb = window(b, "Peer", "B");
    std::string hc = std::to_string(window(c, "Peer", "C"));
    auto mine = self().allocate_window();
    self().publish_window(mine, "Test", "A");
    self().set_send_handler([&](std::uint16_t hwnd, std::uint16_t msg, std::uint16_t wp,
                                std::uint32_t lp) -> std::uint32_t {
        return hwnd == mine && msg == 0x400 ? wp * 10 + lp : 0;
    });
    // Guards this test against never returning and reports the given message if it does not.
    test::HangGuard guard(20, "a sender waiting for one program never served another's send");
    // The driver runs on its own thread because the main thread stays in send until B returns.
    std::thread driver([&] {
        EXPECT_EQ(b.line(), "inside");
        // B sends to C, whose window sends to ours: that send comes by
        // another channel than the one we wait on.
        EXPECT_EQ(b.ask("send " + hc + " 401 " + std::to_string(mine) + " 0"), "result 79");
        b.tell("return 5");
    });
    EXPECT_EQ(self().send(hb, 0x403, 0, 0), 5u);
    driver.join();
}

// C, handling B's 0x403, sends 0x400 to B while B still waits on C. B must answer 5 and 6 with
// 5006, and C's "return 42" then becomes B's result.
TEST_F(DesktopTest, SendsCrossingInBothDirectionsDoNotDeadlock) {
    PeerProcess b, c;
    auto hb = window(b, "Peer", "B");
    auto hc = window(c, "Peer", "C");
    // B sends to C; C, inside that message, sends to B while B still waits.
    b.tell("send " + std::to_string(hc) + " 403 0 0");
    EXPECT_EQ(c.line(), "inside");
    EXPECT_EQ(c.ask("send " + std::to_string(hb) + " 400 5 6"), "result 5006");
    c.tell("return 42");
    EXPECT_EQ(b.line(), "result 42");
}

// 0xFFFF addresses every top-level window, and each peer logs the broadcast 0x556 as 1366.
TEST_F(DesktopTest, BroadcastReachesEveryTopLevelWindow) {
    PeerProcess b, c;
    auto hb = window(b, "Peer", "B");
    auto hc = window(c, "Peer", "C");
    self().post(0xFFFF, 0x556, 2, 3);
    EXPECT_EQ(b.line(), "posted " + std::to_string(hb) + " 1366 2 3");
    EXPECT_EQ(c.line(), "posted " + std::to_string(hc) + " 1366 2 3");
    // A program's own windows are its window manager's to reach, not the desktop's.
    EXPECT_EQ(b.ask("post 65535 557 4 5"), "posted");
    EXPECT_EQ(c.line(), "posted " + std::to_string(hc) + " 1367 4 5");
    // If B had received its own broadcast, a posted line would arrive in place of one of these
    // replies.
    EXPECT_EQ(b.ask("find Nothing"), "atom 0");
    EXPECT_EQ(b.ask("find Nothing"), "atom 0") << "no broadcast came back to its sender";
}

// B's send timeout is long, so only C's death can end B's send while C is blocked inside 0x402.
// Once C is killed, its window and its atom must be gone from the desktop.
TEST_F(DesktopTest, ProgramKilledWithASendPendingAnswersZeroAndLeavesNothing) {
    PeerProcess b(std::map<std::string, std::string>{{"KY_SEND_TIMEOUT_MS", "600000"}});
    PeerProcess c;
    auto hc = window(c, "Doomed", "C");
    unsigned atom = PeerProcess::number(c.ask("add DoomedAtom"));
    b.tell("send " + std::to_string(hc) + " 402 0 0");
    EXPECT_EQ(c.line(), "blocked");
    c.kill();
    EXPECT_EQ(b.line(), "result 0");
    EXPECT_EQ(self().find_window("Doomed", std::nullopt), 0);
    EXPECT_FALSE(self().window_info(hc));
    EXPECT_FALSE(self().atom_name(static_cast<std::uint16_t>(atom)));
    // A send to the dead program's window answers 0 at once.
    EXPECT_EQ(b.ask("send " + std::to_string(hc) + " 400 1 1"), "result 0");
}

// C never returns from 0x402, so it reads nothing. 20000 posts to it must each succeed without
// stalling this process, and B must still answer a send.
TEST_F(DesktopTest, PostsToAProgramThatDoesNotReadNeverBlockTheSender) {
    PeerProcess b(std::map<std::string, std::string>{{"KY_SEND_TIMEOUT_MS", "600000"}});
    PeerProcess c;
    auto hb = window(b, "Peer", "B");
    auto hc = window(c, "Stuck", "C");
    b.tell("send " + std::to_string(hc) + " 402 0 0");
    EXPECT_EQ(c.line(), "blocked");
    test::HangGuard guard(20, "a post to a program that does not read blocked its sender");
    // Far more than a socket holds.
    for (unsigned i = 0; i < 20000; ++i)
        ASSERT_TRUE(self().post(hc, 0x555, static_cast<std::uint16_t>(i), 0)) << i;
    EXPECT_EQ(self().send(hb, 0x400, 1, 2), 1002u) << "the others are still reached";
    // Killing C ends B's pending send with 0.
    c.kill();
    EXPECT_EQ(b.line(), "result 0");
}

// B adds an atom and posts it to C as the lParam of 557, which is logged as 1367. After B is
// killed, C can still name the atom; resetting C removes it.
TEST_F(DesktopTest, AtomPassedInAMessageChangesHandsWithIt) {
    auto c = std::make_unique<PeerProcess>();
    auto hc = window(*c, "Ky", "Query Editor");
    {
        PeerProcess b;
        unsigned atom = PeerProcess::number(b.ask("add C:\\TEMP\\RESPONSE.TMP"));
        b.ask("post " + std::to_string(hc) + " 557 0 " + std::to_string(atom));
        EXPECT_EQ(c->line(), "posted " + std::to_string(hc) + " 1367 0 " + std::to_string(atom));
        b.kill();
        EXPECT_EQ(c->ask("name " + std::to_string(atom)), "name C:\\TEMP\\RESPONSE.TMP")
            << "the receiver's now";
        // Resetting the pointer runs the PeerProcess destructor, which kills and reaps C.
        c.reset();
        EXPECT_FALSE(self().atom_name(static_cast<std::uint16_t>(atom)))
            << "and goes with the receiver";
    }
}

// A separate Client with a 200 ms send timeout sends to C, which blocks in 0x402, so the send
// gives 0. The thread CPU time used around the send must stay under 40 ms, so the wait has to
// sleep rather than spin.
TEST_F(DesktopTest, UnansweredSendGivesZeroAfterTheTimeout) {
    PeerProcess b, c;
    auto hb = window(b, "Peer", "B");
    auto hc = window(c, "Peer", "C");
    Client impatient([&] {
        auto o = options(200);
        return o;
    }());
    ASSERT_TRUE(impatient.connected());
    // It sleeps while it waits: a moment of looking for the answer, no more.
    timespec start{}, end{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    EXPECT_EQ(impatient.send(hc, 0x402, 0, 0), 0u);
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    double used_ms = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
    EXPECT_LT(used_ms, 40.0) << "the sender kept running while it waited 200 ms";
    // The same client still reaches B after its timed-out send: 1 and 2 give 1002.
    EXPECT_EQ(c.line(), "blocked");
    EXPECT_EQ(impatient.send(hb, 0x400, 1, 2), 1002u);
}

// The instance reply ends with the previous instance's handle, and the word before it is this
// instance's handle; first gets 0 as its previous handle.
TEST_F(DesktopTest, SecondInstanceCopiesDataFromThePreviousOne) {
    PeerProcess first, second;
    auto reply = first.ask("instance PEER");
    // Cutting at the last space drops the previous handle, so number reads this instance's own
    // handle.
    unsigned h1 = PeerProcess::number(reply.substr(0, reply.rfind(' ')));
    EXPECT_EQ(PeerProcess::number(reply), 0u) << "no previous instance";
    first.ask("poke 100 TamorNumbers");
    reply = second.ask("instance peer");
    EXPECT_EQ(PeerProcess::number(reply), h1) << reply;
    // The poked text has 12 characters, so a 12-byte copy from offset 100 of the first instance
    // returns it whole.
    EXPECT_EQ(second.ask("copy " + std::to_string(h1) + " 100 12"), "copied 12 TamorNumbers");
    first.kill();
    // Once first is dead, the copy yields 0 bytes and an empty text.
    EXPECT_EQ(second.ask("copy " + std::to_string(h1) + " 200 4"), "copied 0 ");
    PeerProcess third;
    reply = third.ask("instance PEER");
    EXPECT_NE(PeerProcess::number(reply), h1) << "a dead instance is no previous instance";
}

// A class registered by the first KY instance is found by a later instance whatever the module
// name's case, but only under its own module. It stays while any instance runs and is gone once
// the last one ends.
TEST_F(DesktopTest, ClassesOfTheFirstInstanceServeLaterOnesWhileAnyRuns) {
    auto first = std::make_unique<PeerProcess>();
    auto later = std::make_unique<PeerProcess>();
    first->ask("instance KY");
    first->ask("class KY Ky proc=KYWNDPROC extra=0");
    later->ask("instance ky");
    EXPECT_EQ(later->ask("findclass KY ky"), "class proc=KYWNDPROC extra=0");
    EXPECT_EQ(later->ask("findclass OTHER Ky"), "none") << "classes belong to their module";
    first.reset();
    EXPECT_EQ(later->ask("findclass KY Ky"), "class proc=KYWNDPROC extra=0")
        << "the first instance has gone, a later one still runs";
    later.reset();
    EXPECT_FALSE(self().find_class("KY", "Ky")) << "no instance of the module is left";
}

// WinExec succeeds with a value above 32. The started peer publishes a Started window whose title
// gives the show value, its instance handle, a descriptor count that must be 0 while leaky is
// still open, and its command line with the two spaces kept.
TEST_F(DesktopTest, WinExecStartsMinimizedProgramWithItsCommandLine) {
    // A descriptor of this program that the started one must not inherit.
    int leaky = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaky, 0);
    UINT result = WinExec("DESKTOP_PEER.EXE /s+  second", kSwShowMinNoActive);
    ::close(leaky);
    ASSERT_GT(result, 32u);
    std::uint16_t started = 0;
    // Polls up to 3000 times at 10 ms, about 30 seconds in all, for the window to appear.
    for (int i = 0; i < 3000 && started == 0; ++i) {
        started = self().find_window("Started", std::nullopt);
        if (started == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(started, 0);
    auto info = self().window_info(started);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, "show=7 instance=" + std::to_string(result) + " fds=0 cmd=/s+  second");
    self().post(started, 0x12, 0, 0);
}

// The DOS name of PEER_PATH must start the same peer, whose title then reports show 1 and the
// argument "dos".
TEST_F(DesktopTest, WinExecTakesADosName) {
    auto dos_name = kernel::host_to_dos_path(PEER_PATH);
    ASSERT_TRUE(dos_name) << "the build folder lies on no drive";
    UINT result = WinExec((*dos_name + " dos").c_str(), 1);
    ASSERT_GT(result, 32u) << *dos_name;
    std::uint16_t started = 0;
    for (int i = 0; i < 3000 && started == 0; ++i) {
        started = self().find_window("Started", std::nullopt);
        if (started == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(started, 0);
    EXPECT_EQ(self().window_info(started)->title,
              "show=1 instance=" + std::to_string(result) + " fds=0 cmd=dos");
    self().post(started, 0x12, 0, 0);
}

// 2 is expected for an unknown or empty program, 3 for a missing folder in either path style, and
// 11 for a file that exists but is no program.
TEST_F(DesktopTest, WinExecAnswersTheOriginalErrorNumbers) {
    std::string not_a_program = base_ + "/plain.txt";
    {
        std::FILE* f = std::fopen(not_a_program.c_str(), "w");
        std::fclose(f);
    }
    struct Case {
        std::string command;
        UINT expected;
    } cases[] = {
        {"no-such-program-anywhere", 2},
        {"/no/such/folder/prog", 3},
        {"Z:\\NO_SUCH_FOLDER\\PROG.EXE", 3},
        {not_a_program + " arg", 11},
        {"", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinExec(c.command.c_str(), 1), c.expected) << c.command;
}

// Runs kyrobot with `args` on this test's desktop; answers its exit status
// and its output.
std::pair<int, std::string> robot(const std::string& args) {
    // 2>&1 puts the robot's error messages into the captured output, which the script test
    // compares line by line.
    std::string command = std::string(ROBOT_PATH) + " " + args + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char chunk[256];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
        output.append(chunk, n);
    int status = ::pclose(pipe);
    // WEXITSTATUS takes the exit code out of the wait status that pclose returns.
    return {WEXITSTATUS(status), output};
}

// list must show both windows, with C's pid on Ky's line. text prints a window's title, and send
// prints the reply, 3004 for 3 and 4.
TEST_F(DesktopTest, RobotToolReachesEveryProgram) {
    PeerProcess b, c;
    auto dba = window(b, DBA_CLASS, DBA_TITLE);
    auto ky = window(c, "Ky", "Query Editor");
    auto [status, listing] = robot("list");
    EXPECT_EQ(status, 0);
    EXPECT_NE(listing.find(std::string(DBA_CLASS) + " \"Dba\""), std::string::npos) << listing;
    EXPECT_NE(listing.find(" " + std::to_string(c.pid()) + " Ky \"Query Editor\""),
              std::string::npos)
        << listing;
    EXPECT_EQ(robot(std::string("text @") + DBA_CLASS), std::make_pair(0, std::string("Dba\n")));
    // The shell passes the backslashed space through, so the robot gets "@Ky/query editor" as one
    // word.
    EXPECT_EQ(robot("send @Ky/query\\ editor 0x400 3 4"), std::make_pair(0, std::string("3004\n")));

    // A registered message by name, a window and an atom made from a text.
    unsigned query = PeerProcess::number(b.ask(std::string("register ") + DBA_MSG_QUERY));
    // The single quotes keep the text whole through the shell. The robot posts DBA_MSG_QUERY by
    // name to the DBA window with Ky's handle in wParam; the checks below show lParam holds a new
    // atom for the text in its low 16 bits and Ky's handle in its high 16 bits.
    EXPECT_EQ(robot(std::string("post @") + DBA_CLASS + " " + DBA_MSG_QUERY +
                    " @Ky 'atom:C:\\TMP\\A,B.SQL,@Ky'")
                  .first,
              0);
    std::string posted = b.line();
    std::istringstream fields(posted);
    std::string word;
    unsigned hwnd, msg, wp, lp;
    // The posted line gives word, handle, message, wParam and lParam in that order.
    fields >> word >> hwnd >> msg >> wp >> lp;
    EXPECT_EQ(hwnd, dba);
    EXPECT_EQ(msg, query);
    EXPECT_EQ(wp, ky);
    EXPECT_EQ(lp >> 16, ky);
    EXPECT_EQ(b.ask("name " + std::to_string(lp & 0xFFFF)), "name C:\\TMP\\A,B.SQL")
        << "the atom outlives the robot";

    EXPECT_EQ(robot("click @Ky 10 20"),
              std::make_pair(
                  0, "robot " + std::to_string(ky) + " click " + std::to_string(ky) + " 10 20\n"));
    // The robot exits with 1 when no window matches and with 2 for an unknown command.
    EXPECT_EQ(robot("text @NoSuchClass").first, 1);
    EXPECT_EQ(robot("frobnicate").first, 2);
}

// Runs "kyrobot script" with `script` as its input; answers its exit status
// and its output with every time replaced by "T".
std::pair<int, std::string> robot_script(const std::string& script) {
    // The process id keeps this file apart from those of other test processes.
    std::string path = ::testing::TempDir() + "/robot_script_" + std::to_string(::getpid());
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs(script.c_str(), file);
    std::fclose(file);
    auto [status, output] = robot("script < " + path);
    std::remove(path.c_str());
    std::istringstream lines(output);
    std::string line, timeless;
    while (std::getline(lines, line)) {
        // Only "ok " or "failed " followed by digits alone is rewritten, so "ok 12" becomes "ok T"
        // while a line such as "ok x" is kept.
        for (const char* mark : {"ok ", "failed "}) {
            if (line.rfind(mark, 0) == 0 &&
                line.find_first_not_of("0123456789", std::strlen(mark)) == std::string::npos)
                line = std::string(mark) + "T";
        }
        timeless += line + "\n";
    }
    return {status, timeless};
}

// Each command's output is followed by "ok T" or "failed T", and the comment and blank lines print
// nothing. Every line after a failure still runs, and the whole run exits with 2.
TEST_F(DesktopTest, RobotScriptRunsEachLineAndTimesIt) {
    PeerProcess b, c;
    window(b, DBA_CLASS, DBA_TITLE);
    auto ky = window(c, "Ky", "Query Editor");
    std::string k = std::to_string(ky);
    auto [status, output] = robot_script(
        "# a comment, then a blank line\n"
        "\n"
        "text @" +
        std::string(DBA_CLASS) +
        "\n"
        "send \"@Ky/query editor\" 0x400 3 4\n"
        "text @NoSuchClass\n"
        "type @Ky \"a\\tb \\\"c\\\"\" 'd e'\n"
        "send @Ky 0x400 \"1\n"
        "frobnicate\n"
        "register " +
        DBA_MSG_STATUS + "\n");
    // Asking B afterwards shows that the script's register gave the desktop-wide number.
    unsigned status_message = PeerProcess::number(b.ask(std::string("register ") + DBA_MSG_STATUS));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(output,
              "Dba\nok T\n"
              "3004\nok T\n"
              "kyrobot: no window @NoSuchClass\nfailed T\n"
              "robot " +
                  k + " type " + k +
                  " a\tb \"c\" d e\nok T\n"
                  "kyrobot: a quote is left open: send @Ky 0x400 \"1\nfailed T\n"
                  "kyrobot: unknown command frobnicate\nfailed T\n" +
                  std::to_string(status_message) + "\nok T\n");
}

// split separates words on spaces and tabs. Double quotes honour backslash escapes, single quotes
// keep backslashes as they are, and quoted parts join the text next to them. An empty quote gives
// an empty word, and an unclosed quote gives no value.
TEST(RobotScriptLine, SplitsIntoTheWordsOfACommandLine) {
    struct Case {
        std::string line;
        std::optional<std::vector<std::string>> words;
    } cases[] = {
        {"  find  Ky\t-  ", std::vector<std::string>{"find", "Ky", "-"}},
        {"type @Ky \"two words\" ''", std::vector<std::string>{"type", "@Ky", "two words", ""}},
        {"type @Ky \"a\\nb\\\\\" 'c\\n'",
         std::vector<std::string>{"type", "@Ky", "a\nb\\", "c\\n"}},
        {"x\"y z\"w", std::vector<std::string>{"xy zw"}},
        {"type @Ky 'open", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktop::RobotScript::split(c.line), c.words) << c.line;
}

// The test binds the desktop socket itself and runs a Server whose credentials callback adds one
// to each peer's real uid, so every client seems to belong to another user. The client, told not
// to start a server, must fail with an error mentioning "refused", and add_atom then gives 0.
TEST_F(DesktopTest, ConnectionFromAnotherUserIsRefused) {
    std::string error;
    auto folder = desktop::RuntimeFolder::prepare(name_, base_, error);
    ASSERT_TRUE(folder) << error;
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = *folder + "/socket";
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 8), 0);
    desktop::Server::Options server_options;
    server_options.socket_path = path;
    // Every peer looks like a process of another user.
    server_options.credentials = [](int peer) {
        auto real = desktop::PeerCredentials::of_socket(peer);
        if (real) real->uid += 1;
        return real;
    };
    desktop::Server server(fd, server_options);
    // run does not return until stop is called, so it gets its own thread.
    std::thread serving([&] { server.run(); });
    auto o = options();
    o.start_server = false;
    Client stranger(o);
    EXPECT_FALSE(stranger.connected());
    EXPECT_NE(stranger.error().find("refused"), std::string::npos) << stranger.error();
    EXPECT_EQ(stranger.add_atom("Secret"), 0);
    server.stop();
    serving.join();
}

// KY_DESKTOP wins when set; otherwise KY_TEST gives "test-" plus this process id, and with neither
// set the name is "default".
TEST(DesktopName, ComesFromTheEnvironmentAndTestsGetTheirOwn) {
    ::setenv("KY_DESKTOP", "work", 1);
    EXPECT_EQ(desktop::RuntimeFolder::desktop_name_from_environment(), "work");
    ::unsetenv("KY_DESKTOP");
    ::setenv("KY_TEST", "1", 1);
    EXPECT_EQ(desktop::RuntimeFolder::desktop_name_from_environment(),
              "test-" + std::to_string(::getpid()));
    ::unsetenv("KY_TEST");
    EXPECT_EQ(desktop::RuntimeFolder::desktop_name_from_environment(), "default");
}

// A test desktop is named after a process id, which comes round again: its
// clipboard must neither outlive it nor greet the next desktop of that name.
TEST_F(DesktopTest, ATestDesktopsClipboardEndsWithIt) {
    // The clipboard written before any client connects must not be read back as newer. After the
    // last client leaves, the server must remove the whole folder within 10 seconds.
    const std::string name = "test-" + name_;
    std::string error;
    auto folder = desktop::RuntimeFolder::prepare(name, base_, error);
    ASSERT_TRUE(folder) << error;
    // Left behind by a server that was killed.
    ASSERT_TRUE(desktop::ClipboardFile(*folder).write({{1, "stale"}}));
    Client::Options o = options();
    o.desktop_name = name;
    {
        Client program(o);
        ASSERT_TRUE(program.connected());
        EXPECT_FALSE(desktop::ClipboardFile(*folder).read_if_newer());
        ASSERT_TRUE(desktop::ClipboardFile(*folder).write({{1, "this session's"}}));
    }
    // The server lingers a moment after its last program, then tidies up.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::exists(*folder) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(*folder)) << *folder << " is still there";
}

// The folder must have mode 0700. Once group read is added, prepare refuses it with an error
// naming 0700, and it also refuses a name that climbs out of the base with "..".
TEST_F(DesktopTest, RuntimeFolderIsPrivate) {
    std::string error;
    auto folder = desktop::RuntimeFolder::prepare(name_, base_, error);
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(std::filesystem::status(*folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    std::filesystem::permissions(*folder, std::filesystem::perms::group_read,
                                 std::filesystem::perm_options::add);
    EXPECT_FALSE(desktop::RuntimeFolder::prepare(name_, base_, error));
    EXPECT_NE(error.find("0700"), std::string::npos) << error;
    EXPECT_FALSE(desktop::RuntimeFolder::prepare("../escape", base_, error));
}

}  // namespace
