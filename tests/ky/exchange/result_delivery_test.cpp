// A derived table into a new pad when the local heap has room for it, and to
// the Save Derived Table dialog when it has not.
#include <string>
#include <vector>

#include "exchange/result_delivery.h"
#include "ky_fixture.h"
#include "response_files.h"
#include "win/module.h"

namespace {

// What the Save Derived Table dialog was run with: its owner and parameter.
struct SaveDialogRun {
    HWND owner;
    LPARAM init;
};
std::vector<SaveDialogRun> save_dialog_runs;

// Stands in for the Save Derived Table dialog's procedure (built with the
// program's other dialogs): notes how it was run and closes at once.
BOOL TESTOUTPUTSAVEASPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        save_dialog_runs.push_back(SaveDialogRun{GetWindow(dlg, GW_OWNER), lp});
        PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND && wp == IDCANCEL) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

[[maybe_unused]] const bool exported = kernel::register_export(
    "KY", "DIALOGOUTPUTSAVEASDLGPROC", reinterpret_cast<FARPROC>(&TESTOUTPUTSAVEASPROC));

std::string esc(WORD count) {
    return "\x1B" + test::word_bytes(count);
}
const std::string kNul(1, '\0');

class ResultDelivery : public test::KyFixture {
protected:
    // Writes a response with `encoded` as its RecText, opens it at the text.
    HFILE open_result(const std::string& encoded, LONG* length) {
        EXPECT_TRUE(test::write_records("C:\\RESP.TMP",
                                        {{RecVersion, test::word_bytes(1)}, {RecText, encoded}}));
        const HFILE file = _lopen("C:\\RESP.TMP", OF_READ);
        *length = FindRecord(file, RecText);
        return file;
    }

    // Delivers `encoded`; answers the new pad, or 0 when none was made (and
    // then checks that the dialog ran with the file's handle instead).
    HWND deliver(const std::string& encoded) {
        LONG length = 0;
        const HFILE file = open_result(encoded, &length);
        const HWND before = App().hwndActivePad;
        save_dialog_runs.clear();
        DeliverResult(file, length);
        _lclose(file);
        if (App().hwndActivePad != before) {
            EXPECT_TRUE(save_dialog_runs.empty());
            return App().hwndActivePad;
        }
        EXPECT_EQ(save_dialog_runs.size(), 1u);
        if (!save_dialog_runs.empty()) {
            EXPECT_EQ(save_dialog_runs[0].owner, App().hwndFrame);
            EXPECT_EQ(save_dialog_runs[0].init, file);
        }
        return 0;
    }
};

TEST_F(ResultDelivery, ResultOpensInANewUntitledChangedPad) {
    const HWND pad = deliver("ID" + esc(3) + "NAME\r\n1" + esc(4) + "ADAM" + kNul);
    ASSERT_NE(pad, 0);
    EXPECT_EQ(text_of(pad), "ID   NAME\r\n1    ADAM");
    EXPECT_EQ(GetWindowWord(pad, PAD_CHANGED), 1);
    EXPECT_EQ(GetWindowWord(pad, PAD_UNTITLED), 1);
    // The block became the edit control's own buffer, sized to the text.
    const HLOCAL block = static_cast<HLOCAL>(SendMessage(edit_of(pad), EM_GETHANDLE, 0, 0));
    EXPECT_GE(LocalSize(block), 21u);
    EXPECT_LT(LocalSize(block), 64u);
}

TEST_F(ResultDelivery, DecodedTextFillsAtMostTheLargestFreeBlockLessTwoKilobytes) {
    // Texts of a few bytes that decode to L - 2048 bytes with their NUL, and
    // to one more.
    struct Case {
        int extra;
        bool into_pad;
    } const cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases) {
        const UINT largest = LocalCompact(0);
        ASSERT_GT(largest, 8192u);
        const UINT spaces = largest - RESULT_BLOCK_MARGIN - 2 - 1 + c.extra;  // "<", ">", NUL
        const HWND pad = deliver("<" + esc(static_cast<WORD>(spaces)) + ">" + kNul);
        EXPECT_EQ(pad != 0, c.into_pad) << "extra " << c.extra;
        if (pad != 0) {
            EXPECT_EQ(text_of(pad), "<" + std::string(spaces, ' ') + ">");
            DestroyWindow(pad);
            App().hwndActivePad = 0;
        }
    }
}

TEST_F(ResultDelivery, EncodedLengthMustLeaveFourKilobytesOfTheLargestFreeBlock) {
    struct Case {
        int over;  // encoded length - (L - 4096)
        bool into_pad;
    } const cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases) {
        const UINT largest = LocalCompact(0);
        const UINT encoded = largest - RESULT_TEST_MARGIN + c.over;
        const HWND pad = deliver(std::string(encoded - 1, 'q') + kNul);
        EXPECT_EQ(pad != 0, c.into_pad) << "over " << c.over;
        if (pad != 0) {
            EXPECT_EQ(GetWindowTextLength(edit_of(pad)), static_cast<int>(encoded - 1));
            DestroyWindow(pad);
            App().hwndActivePad = 0;
        }
    }
}

TEST_F(ResultDelivery, NothingIsLeftBehindInTheLocalHeapWhenTheTextDoesNotFit) {
    LocalFree(LocalAlloc(LMEM_MOVEABLE, 16));  // the heap's handle table is made once
    const UINT largest = LocalCompact(0);
    EXPECT_EQ(deliver("<" + esc(static_cast<WORD>(largest)) + ">" + kNul), 0);
    EXPECT_EQ(LocalCompact(0), largest);
}

}  // namespace
