// The clipboard shared by the programs of one desktop: text copied here is
// pasted by another program (a separate process), which copies its own text
// back; another program empties it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "support/desktop_sandbox.h"
#include "windows.h"

namespace {

using test::pump_until;

// One sandboxed desktop serves every test in the suite. It is built once in SetUpTestSuite and
// dropped in TearDownTestSuite.
class DesktopClipboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sandbox_ = std::make_unique<test::DesktopSandbox>("c"); }
    static void TearDownTestSuite() { sandbox_.reset(); }
    static void copy(const char* text) {
        // The block holds the text plus its terminating zero, hence the length plus one.
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::strlen(text) + 1));
        std::strcpy(GlobalLock(h), text);
        GlobalUnlock(h);
        ASSERT_TRUE(OpenClipboard(0));
        EmptyClipboard();
        SetClipboardData(CF_TEXT, h);
        CloseClipboard();
    }
    static std::string clipboard_text() {
        if (!OpenClipboard(0)) return "<busy>";
        std::string s = "<none>";
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            s = GlobalLock(h);
            GlobalUnlock(h);
        }
        CloseClipboard();
        return s;
    }
    static inline std::unique_ptr<test::DesktopSandbox> sandbox_;
};

TEST_F(DesktopClipboardTest, TextCrossesBetweenProgramsBothWays) {
    copy("select 1\r\nfrom t");
    // WinExec answers above 32 on success. The peer runs as a separate process, so the test pumps
    // messages until the echoed text with " seen" appears.
    ASSERT_GT(WinExec("clipboard_peer echo", SW_HIDE), 32u);
    EXPECT_TRUE(pump_until([] { return clipboard_text() == "select 1\r\nfrom t seen"; }))
        << clipboard_text();
    // The peer copied last, so no window of this program owns the clipboard any more.
    EXPECT_EQ(GetClipboardOwner(), 0) << "the contents came from another program";

    // The folder's file is private to the user.
    struct stat st {};
    // The file sits in the sandbox under ky-desktop-<uid>/<desktop name>/clipboard.
    ASSERT_EQ(::stat(sandbox_
                         ->file("ky-desktop-" + std::to_string(::getuid()) + "/" +
                                sandbox_->desktop() + "/clipboard")
                         .c_str(),
                     &st),
              0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DesktopClipboardTest, AnotherProgramEmptiesIt) {
    copy("to be emptied");
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_GT(WinExec("clipboard_peer empty", SW_HIDE), 32u);
    EXPECT_TRUE(pump_until([] { return !IsClipboardFormatAvailable(CF_TEXT); }));
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_EQ(clipboard_text(), "<none>");
}

}  // namespace
