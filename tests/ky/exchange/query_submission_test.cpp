// Execute: the request file written from the pad's own buffer, its atom, and
// the message posted to the Database Administrator.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "dba_exchange.h"
#include "exchange/query_submission.h"
#include "ky_fixture.h"

namespace {

// An ordinary window serves as hwndDba, so whatever ExecuteQuery posts to it can be taken off the
// queue with PeekMessage. msgQuery is registered under the name that is posted.
class QuerySubmission : public test::KyFixture {
protected:
    void SetUp() override {
        KyFixture::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = App().hInst;
        wc.lpszClassName = "KyTestDba";
        RegisterClass(&wc);
        App().hwndDba = CreateWindow("KyTestDba", "Dba", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0,
                                     App().hInst, nullptr);
        App().msgQuery = RegisterWindowMessage(DBA_MSG_QUERY);
        ASSERT_NE(App().msgQuery, 0);
    }
    void TearDown() override {
        DestroyWindow(App().hwndDba);
        UnregisterClass("KyTestDba", App().hInst);
        KyFixture::TearDown();
    }

    // Executes the pad and answers the request file's bytes, checking the
    // message that went to the DBA on the way.
    std::string execute(HWND pad) {
        // The posted message carries the frame in wParam. Its lParam carries the atom naming the
        // request file in the low word and the pad in the high word. Afterwards the atom and the
        // file are removed, so each call starts clean.
        ExecuteQuery(pad);
        MSG msg{};
        EXPECT_TRUE(PeekMessage(&msg, App().hwndDba, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, App().msgQuery);
        EXPECT_EQ(msg.wParam, App().hwndFrame);
        const auto l = static_cast<DWORD>(msg.lParam);
        EXPECT_EQ(HIWORD(l), pad);
        const ATOM atom = LOWORD(l);
        char name[260] = {};
        EXPECT_GT(GlobalGetAtomName(atom, name, sizeof name), 0u);
        GlobalDeleteAtom(atom);
        const HFILE file = _lopen(name, OF_READ);
        EXPECT_GE(file, 0) << name;
        std::string bytes(60000, '\0');
        bytes.resize(_lread(file, bytes.data(), 60000));
        _lclose(file);
        OFSTRUCT of;
        OpenFile(name, &of, OF_DELETE);
        return bytes;
    }
};

TEST_F(QuerySubmission, AdamWithoutPasswordSelectingOneIsTheFortySevenByteRequest) {
    std::strcpy(App().szUserId, "ADAM");
    const HWND pad = make_pad("SELECT 1");
    // Selecting only the first three characters shows that the selection plays no part.
    select(pad, 0, 3);  // the whole text goes, not the selection
    // The same five records chain at 0, 8, 19, 26 and 41: the user id, the empty password and the
    // text each carry their NUL.
    const unsigned char expected[47] = {
        0x0C, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00,                  // RecVersion 1
        0x0A, 0x00, 0x13, 0x00, 0x00, 0x00, 'A',  'D',  'A', 'M', 0x00,  // RecUserId
        0x0B, 0x00, 0x1A, 0x00, 0x00, 0x00, 0x00,                        // RecPassword
        0x07, 0x00, 0x29, 0x00, 0x00, 0x00, 'S',  'E',  'L', 'E', 'C',  'T', ' ', '1',
        0x00,                                // RecText
        0x06, 0x00, 0x00, 0x00, 0x00, 0x00,  // RecEnd
    };
    EXPECT_EQ(execute(pad), std::string(reinterpret_cast<const char*>(expected), 47));
}

TEST_F(QuerySubmission, TextGoesAsTheControlHoldsItEvenEmpty) {
    // The first case sends an empty text with a password. The second sends a multi-line text with
    // an escape and a byte above 0x7F and no password. Both must arrive unchanged, with a NUL
    // added.
    struct Case {
        std::string text;
        std::string password;
    } const cases[] = {
        {"", "pw"},
        {"SELECT *\r\nFROM T\r\n\x1B\xE4", ""},
    };
    for (const Case& c : cases) {
        std::strcpy(App().szUserId, "");
        std::strcpy(App().szPassword, c.password.c_str());
        const HWND pad = make_pad(c.text);
        const std::string bytes = execute(pad);
        // RecVersion (8), RecUserId of length 1 (7), RecPassword (6 + its
        // length + 1), then RecText with the NUL and RecEnd.
        const std::size_t text_at = 8 + 7 + 6 + c.password.size() + 1;
        // With password "pw", text_at is 8 + 7 + 6 + 2 + 1 = 24 and the file is 24 + 6 + 0 + 1 + 6
        // = 37 bytes. With no password, text_at is 22 and the 20-character text gives 22 + 6 + 20
        // + 1 + 6 = 55.
        ASSERT_EQ(bytes.size(), text_at + 6 + c.text.size() + 1 + 6);
        // Offset 21 is the password's first data byte. The user id record fills 8 to 14 and the
        // password header 15 to 20.
        EXPECT_EQ(bytes[15 + 6], c.password.empty() ? '\0' : 'p');
        EXPECT_EQ(bytes[text_at], 0x07);
        // Only the two low bytes of next are read, which is enough for files this small.
        const DWORD next =
            static_cast<BYTE>(bytes[text_at + 2]) | static_cast<BYTE>(bytes[text_at + 3]) << 8;
        EXPECT_EQ(next, text_at + 6 + c.text.size() + 1);
        EXPECT_EQ(bytes.substr(text_at + 6, c.text.size() + 1), c.text + std::string(1, '\0'));
        DestroyWindow(pad);
    }
}

// The request file holds the password. It must give group and others no access, and exactly one
// file with the ~KY prefix, in either case, may appear under the temporary folder.
TEST_F(QuerySubmission, RequestFileIsTheUsersAlone) {
    std::strcpy(App().szPassword, "secret");
    const HWND pad = make_pad("SELECT 1");
    ExecuteQuery(pad);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_ + "/tmp")) {
        struct stat st {};
        ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << entry.path();  // neither group nor others
        const std::string name = entry.path().filename().string();
        files += name.rfind("~KY", 0) == 0 || name.rfind("~ky", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(QuerySubmission, NoTemporaryFileMeansABeepAndNothingPosted) {
    // A regular file where TMPDIR points leaves no folder in which to create the temporary file.
    std::ofstream(root_ + "/blocked") << "a file where the directory would be";
    ::setenv("TMPDIR", (root_ + "/blocked").c_str(), 1);
    const HWND pad = make_pad("SELECT 1");
    const size_t beeps = robot.beeps().size();
    ExecuteQuery(pad);
    EXPECT_EQ(robot.beeps().size(), beeps + 1);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, App().hwndDba, 0, 0, PM_REMOVE));
}

}  // namespace
