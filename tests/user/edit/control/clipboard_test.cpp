// The clipboard: its rules, copy and paste between the edit controls of two
// programs, and the seam where other processes' clipboards join.
#include <cstring>

#include "edit_fixture.h"
#include "platform/kernel/memory/local_heap.h"
#include "platform/user/clipboard/clipboard.h"

namespace {

using test::EditFixture;

// Adds a TearDown that puts back a default seam, so that publish and fetch lambdas set by a test,
// which capture that test's locals by reference, are not left in place for later tests.
class EditClipboard : public EditFixture {
protected:
    void TearDown() override {
        // Done before the base TearDown destroys the parent and resets the clipboard, so that
        // nothing those steps set off can reach the finished test's lambdas.
        user::clipboard_seam() = user::ClipboardSeam{};
        EditFixture::TearDown();
    }
    // A moveable global block sized for the text and its terminator; the caller holds it until
    // SetClipboardData is given it.
    static HGLOBAL text_block(const char* text) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::strlen(text) + 1));
        std::strcpy(GlobalLock(h), text);
        GlobalUnlock(h);
        return h;
    }
    // Opens with no window, so "<busy>" marks a clipboard that other code still holds open, and an
    // absent CF_TEXT gives the empty string; it closes again so that later opens succeed.
    static std::string clipboard_text() {
        if (!OpenClipboard(0)) return "<busy>";
        std::string s;
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            s = GlobalLock(h);
            GlobalUnlock(h);
        }
        CloseClipboard();
        return s;
    }
};

TEST_F(EditClipboard, OpenEmptySetGetClose) {
    // Before any OpenClipboard, setting data and emptying both fail.
    EXPECT_EQ(SetClipboardData(CF_TEXT, text_block("x")), 0);  // not open
    EXPECT_FALSE(EmptyClipboard());
    ASSERT_TRUE(OpenClipboard(parent));
    EXPECT_FALSE(OpenClipboard(parent));  // already open
    EXPECT_EQ(GetOpenClipboardWindow(), parent);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), parent);
    HGLOBAL first = text_block("first");
    EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
    HGLOBAL second = text_block("second");
    SetClipboardData(CF_TEXT, second);  // replaces and frees the first
    EXPECT_EQ(GlobalSize(first), 0u);
    EXPECT_EQ(CountClipboardFormats(), 1);
    // Enumeration starts from 0 and ends with 0 once the last format, here CF_TEXT, is passed in.
    EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_TEXT));
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    // Availability can be asked with the clipboard closed; reading the data cannot.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);  // only while open
    EXPECT_EQ(clipboard_text(), "second");
}

TEST_F(EditClipboard, CopyInOneProgramPasteInAnother) {
    HWND source = make_edit(kPadStyle, "select *\r\nfrom t");
    kernel::Task other(kernel::ProgramLayout{"OTHER", 64, 1024, 0});
    // Created with the other task's instance while the fixture's task stays current, so the
    // control's text buffer belongs to that task.
    HWND target = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 100, 200, 100,
                               parent, static_cast<HMENU>(9), other.instance(), nullptr);
    ASSERT_NE(target, 0);
    set_selection(source, 0, 16);
    SendMessage(source, WM_COPY, 0, 0);
    EXPECT_EQ(clipboard_text(), "select *\r\nfrom t");
    SendMessage(target, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(target), "select *\r\nfrom t");
    // The pasted text lives in the other program's heap.
    const HLOCAL h = static_cast<HLOCAL>(SendMessage(target, EM_GETHANDLE, 0, 0));
    EXPECT_NE(other.heap().data_offset(h), 0u);
    DestroyWindow(target);
}

TEST_F(EditClipboard, SeamPublishesOurCopiesAndBringsOthers) {
    std::vector<user::ClipboardContents> published;
    std::optional<user::ClipboardContents> incoming;
    user::clipboard_seam().publish = [&](const user::ClipboardContents& c) {
        published.push_back(c);
    };
    // std::exchange hands back what is pending and leaves nullopt, so each outside copy is fetched
    // once.
    user::clipboard_seam().fetch = [&] { return std::exchange(incoming, std::nullopt); };

    HWND e = make_edit(kPadStyle, "abc def");
    set_selection(e, 4, 7);
    SendMessage(e, WM_COPY, 0, 0);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0], (user::ClipboardContents{{CF_TEXT, "def"}}));

    // Another program copied something since: a paste takes that.
    incoming = user::ClipboardContents{{CF_TEXT, "from elsewhere"}};
    // Asked before the paste, which still inserts the outside text at the caret.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    set_selection(e, 0, 0);
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(e), "from elsewhereabc def");
    // Contents brought in from outside leave no window of ours as owner.
    EXPECT_EQ(GetClipboardOwner(), 0);
    EXPECT_EQ(published.size(), 1u);  // reading publishes nothing
}

TEST_F(EditClipboard, EmptyingTellsThePreviousOwner) {
    // Static because the window procedure is a captureless lambda turned into a function pointer;
    // it is reset here because a static outlives one run of the test.
    static int destroyed = 0;
    destroyed = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_DESTROYCLIPBOARD) ++destroyed;
        return DefWindowProc(h, m, w, l);
    };
    wc.hInstance = task->instance();
    wc.lpszClassName = "ClipOwner";
    RegisterClass(&wc);
    HWND owner =
        CreateWindow("ClipOwner", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, task->instance(), nullptr);
    OpenClipboard(owner);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, text_block("mine"));
    CloseClipboard();
    HWND e = make_edit(kPadStyle, "theirs");
    set_selection(e, 0, 6);
    // The edit's copy empties the clipboard, which sends WM_DESTROYCLIPBOARD to the old owner
    // once, and the edit becomes the owner.
    SendMessage(e, WM_COPY, 0, 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(GetClipboardOwner(), e);
    // Destroyed before unregistering, since a class that still has windows cannot be unregistered.
    DestroyWindow(owner);
    UnregisterClass("ClipOwner", task->instance());
}

}  // namespace
