// File error boxes: the message by error number, the name in capitals, the
// focus given back to a dialog item; string-table boxes.
#include <string>

#include "ky_fixture.h"
#include "pad/file_errors.h"

namespace {

class FileErrors : public test::KyFixture {};

// Error 0 and EINVAL share the "not a valid file name" text. ERANGE, 5 and any unlisted number
// fall to the unknown system error text.
TEST_F(FileErrors, MessageChosenByTheErrorNumber) {
    struct Case {
        int error;
        const char* text;
    } const cases[] = {
        {0, "C:\\DATA\\Q.SQL is not a valid file name"},
        {ENOENT, "C:\\DATA\\Q.SQL cannot be found"},
        {EACCES, "Permission setting of C:\\DATA\\Q.SQL does not allow access"},
        {EEXIST, "C:\\DATA\\Q.SQL already exists"},
        {EINVAL, "C:\\DATA\\Q.SQL is not a valid file name"},
        {EMFILE, "Too many open files: cannot open C:\\DATA\\Q.SQL"},
        {ERANGE, "While attempting to open C:\\DATA\\Q.SQL an unknown system error occurred"},
        {5, "While attempting to open C:\\DATA\\Q.SQL an unknown system error occurred"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        // The box is made to answer IDCANCEL, and FileErrorBox passes that answer back to its
        // caller.
        expect_box(IDCANCEL);
        char name[] = "c:\\data\\q.sql";
        // FileErrorBox chooses its message from this stored error number.
        SetFileErrno(c.error);
        EXPECT_EQ(FileErrorBox(App().hwndFrame, name, 0, MB_OKCANCEL), IDCANCEL);
        EXPECT_STREQ(name, "C:\\DATA\\Q.SQL");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text) << c.error;
        EXPECT_EQ(boxes[0].caption, "Query Editor");
        // MB_ICONEXCLAMATION is added to the buttons the caller asked for.
        EXPECT_EQ(boxes[0].style, MB_OKCANCEL | MB_ICONEXCLAMATION);
        EXPECT_EQ(boxes[0].owner, App().hwndFrame);
    }
}

// Two edit controls with ids 98 and 99 on the frame, so the focus after the box can be told apart.
TEST_F(FileErrors, TheFailedOpenGivesTheNumberAndTheItemGetsTheFocus) {
    const HWND field = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 100, 20,
                                    App().hwndFrame, static_cast<HMENU>(98), App().hInst, nullptr);
    const HWND other = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 40, 100, 20,
                                    App().hwndFrame, static_cast<HMENU>(99), App().hInst, nullptr);
    SetFocus(other);
    char name[] = "C:\\MISSING.SQL";
    // The failed open sets the error number, giving "cannot be found" without calling
    // SetFileErrno.
    ASSERT_LT(_lopen(name, OF_READ), 0);
    expect_box();
    // Item id 98 makes the focus go to that control on the owner once the box closes.
    FileErrorBox(App().hwndFrame, name, 98, MB_OK);
    EXPECT_EQ(boxes.back().text, "C:\\MISSING.SQL cannot be found");
    EXPECT_EQ(GetFocus(), field);
    SetFocus(other);
    expect_box();
    // Item id 0 moves the focus to no particular item.
    FileErrorBox(App().hwndFrame, name, 0, MB_OK);
    EXPECT_NE(GetFocus(), field);  // wherever the box gave it back
}

TEST_F(FileErrors, StringTableTextShownAsItIs) {
    expect_box();
    expect_box();
    EXPECT_EQ(MessageBoxById(App().hwndFrame, 33, MB_OK | MB_ICONEXCLAMATION), IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "These versions of the database administrator and query editor are incompatible. "
              "Be sure you have installed the current version of each.");
    EXPECT_EQ(boxes[0].caption, "Query Editor");
    // A string id that does not exist still shows a box, with empty text.
    MessageBoxById(App().hwndFrame, 999, MB_OK);  // no such string: an empty text
    EXPECT_EQ(boxes[1].text, "");
}

}  // namespace
