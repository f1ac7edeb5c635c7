// The database link against a stand-in for the Database Administrator, a
// separate program on a private desktop: the start-up search and greeting,
// log-on and log-off, the readiness question, Start and AutoStart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "dba_exchange.h"
#include "exchange/database_link.h"
#include "platform/desktop/client.h"
#include "platform/kernel/task.h"
#include "shell/app_state.h"
#include "support/desktop_sandbox.h"

namespace {

using test::pump_until;

// Every message that reaches the frame goes to DbaLinkMessage first and then gets default
// handling. This is how the DBA's log-on and log-off replies set or clear App().hwndDba in these
// tests.
LRESULT CALLBACK FRAMEPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DbaLinkMessage(msg, wParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class DatabaseLinkTest : public ::testing::Test {
protected:
    // The sandbox is built once for the suite and kept in a static member. The test DBA build
    // folder is put ahead of PATH so that WinExec finds the program named "dba".
    static void SetUpTestSuite() {
        sandbox_ = std::make_unique<test::DesktopSandbox>(
            "l", test::SandboxUses{.windows_directory = true});
        // WinExec finds the stand-in, built as "dba", on the PATH.
        std::string path = std::string(DBA_STAND_IN_FOLDER) + ":" + std::getenv("PATH");
        ::setenv("PATH", path.c_str(), 1);
    }
    static void TearDownTestSuite() { sandbox_.reset(); }
    // Each test gets a fresh task that is made current before App() is touched, since AppState is
    // sized into that task's layout. It also gets a frame window whose procedure is FRAMEPROC, and
    // the six DBA messages are registered for it.
    void SetUp() override {
        task_ = std::make_unique<kernel::Task>(
            kernel::ProgramLayout{"KYLINK", sizeof(AppState), 0x1000, 0x1000});
        kernel::set_current_task(task_.get());
        App().hInst = task_->instance();
        RegisterDbaMessages();
        WNDCLASS wc{};
        wc.lpfnWndProc = FRAMEPROC;
        wc.hInstance = App().hInst;
        wc.lpszClassName = "Ky";
        RegisterClass(&wc);
        App().hwndFrame = CreateWindow("Ky", "Query Editor", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0,
                                       0, App().hInst, nullptr);
        ASSERT_NE(App().hwndFrame, 0);
        // A null string removes the AutoStart entry, so every test starts with no setting at all.
        WriteProfileString("TamorKy", "AutoStart", nullptr);
    }
    // Every DBA window is closed and the queue is pumped until none is listed, so no test's DBAs
    // are counted by the next test. The frame and its class go before the task is released.
    void TearDown() override {
        for (HWND dba : dbas())
            PostMessage(dba, WM_CLOSE, 0, 0);
        pump_until([] { return dbas().empty(); });
        DestroyWindow(App().hwndFrame);
        UnregisterClass("Ky", App().hInst);
        kernel::set_current_task(nullptr);
        task_.reset();
    }
    // The DBA windows on the desktop.
    static std::vector<HWND> dbas() {
        std::vector<HWND> found;
        for (const auto& w : desktop::Client::get().list_windows()) {
            if (w.class_name == DBA_CLASS) found.push_back(w.hwnd);
        }
        return found;
    }
    static inline std::unique_ptr<test::DesktopSandbox> sandbox_;
    std::unique_ptr<kernel::Task> task_;
};

// block points at msgInitiate and is indexed six WORDs on from it. This relies on the six message
// fields lying next to each other in AppState, in the order of DBA_MESSAGE_NAMES. Registered
// messages take values from 0xC000 up.
TEST_F(DatabaseLinkTest, RegistersTheSixMessagesInOrder) {
    const auto& names = DBA_MESSAGE_NAMES;
    const WORD* block = &App().msgInitiate;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(block[i], RegisterWindowMessage(names[i])) << names[i];
        EXPECT_GE(block[i], 0xC000) << names[i];
    }
}

TEST_F(DatabaseLinkTest, WithoutADbaNothingIsFoundAndNothingIsReady) {
    FindDba();
    EXPECT_EQ(App().hwndDba, 0);
    EXPECT_FALSE(DbaReady());
}

TEST_F(DatabaseLinkTest, StartedDbaIsFoundGreetedAndAsked) {
    StartDba();
    ASSERT_TRUE(pump_until([] { return dbas().size() == 1; }));
    EXPECT_EQ(App().hwndDba, 0) << "Start alone does not make the DBA known";
    FindDba();
    HWND dba = dbas()[0];
    EXPECT_EQ(App().hwndDba, dba);
    EXPECT_EQ(SendMessage(dba, WM_USER + 3, 0, 0), 1) << "started as an icon, without activation";
    // The stand-in answers the greeting with TamorLogOn to our frame.
    App().hwndDba = 0;
    ASSERT_TRUE(pump_until([] { return App().hwndDba != 0; }));
    EXPECT_EQ(App().hwndDba, dba);
    EXPECT_TRUE(DbaReady());
}

TEST_F(DatabaseLinkTest, LogOnReplacesAndLogOffForgets) {
    // 0x1234 and 0x2345 need not be real windows. A log-on stores its wParam and replaces any
    // earlier handle; a log-off clears it.
    SendMessage(App().hwndFrame, App().msgLogOn, 0x1234, 0);
    EXPECT_EQ(App().hwndDba, 0x1234);
    SendMessage(App().hwndFrame, App().msgLogOn, 0x2345, 0);
    EXPECT_EQ(App().hwndDba, 0x2345);
    SendMessage(App().hwndFrame, App().msgLogOff, 0, 0);
    EXPECT_EQ(App().hwndDba, 0);
    EXPECT_FALSE(DbaReady());
}

TEST_F(DatabaseLinkTest, LogOffFromTheDbaItselfIsActedOn) {
    StartDba();
    ASSERT_TRUE(pump_until([] { return dbas().size() == 1; }));
    FindDba();
    ASSERT_TRUE(pump_until([] { return App().hwndDba != 0; }));
    PostMessage(App().hwndDba, WM_USER + 4, 0, 0);  // the stand-in posts TamorLogOff to us
    EXPECT_TRUE(pump_until([] { return App().hwndDba == 0; }));
}

TEST_F(DatabaseLinkTest, DbaThatEndedWithoutLogOffIsNotReady) {
    StartDba();
    ASSERT_TRUE(pump_until([] { return dbas().size() == 1; }));
    FindDba();
    HWND dba = App().hwndDba;
    // SendMessage closes the DBA before it returns and no log-off is sent. hwndDba therefore keeps
    // a dead handle, and DbaReady must still answer false.
    SendMessage(dba, WM_CLOSE, 0, 0);
    EXPECT_EQ(App().hwndDba, dba);
    EXPECT_FALSE(DbaReady());
}

TEST_F(DatabaseLinkTest, StartStartsAnotherDbaEvenWhenOneIsKnown) {
    StartDba();
    ASSERT_TRUE(pump_until([] { return dbas().size() == 1; }));
    FindDba();
    HWND known = App().hwndDba;
    // The second start ignores the DBA that is already known. hwndDba is left as it was, since
    // FindDba is not called again.
    StartDba();
    EXPECT_TRUE(pump_until([] { return dbas().size() == 2; }));
    EXPECT_EQ(App().hwndDba, known);
}

TEST_F(DatabaseLinkTest, AutoStartDecidesOnceAndKillsItsTimer) {
    // Unset and "0" start nothing. "1" starts one DBA when none is known. "1" with a known handle
    // (0x0777, which is no window) starts none.
    struct Case {
        const char* setting;
        bool dba_known;
        std::size_t dbas_after;
    } cases[] = {{nullptr, false, 0}, {"0", false, 0}, {"1", false, 1}, {"1", true, 0}};
    for (const auto& c : cases) {
        WriteProfileString("TamorKy", "AutoStart", c.setting);
        App().hwndDba = c.dba_known ? 0x0777 : 0;
        // SetTimer on a window returns the id it was given. The KillTimer after AutoStartDba fails
        // only if AutoStartDba has already killed the timer.
        ASSERT_EQ(SetTimer(App().hwndFrame, IDT_AUTOSTART, AUTOSTART_DELAY, nullptr),
                  IDT_AUTOSTART);
        AutoStartDba();
        EXPECT_FALSE(KillTimer(App().hwndFrame, IDT_AUTOSTART)) << "the timer was killed";
        if (c.dbas_after) {
            EXPECT_TRUE(pump_until([&] { return dbas().size() == c.dbas_after; }));
        }
        EXPECT_EQ(dbas().size(), c.dbas_after) << (c.setting ? c.setting : "(none)");
        // Each DBA is closed synchronously, so the next case counts from zero.
        for (HWND dba : dbas())
            SendMessage(dba, WM_CLOSE, 0, 0);
    }
}

}  // namespace
