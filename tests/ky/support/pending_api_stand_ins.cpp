#include "pending_api_stand_ins.h"

#include "shell/pending_api.h"

namespace test {

std::vector<ShownBox>& shown_boxes() {
    static std::vector<ShownBox> boxes;
    return boxes;
}

int& next_box_answer() {
    static int answer = IDOK;
    return answer;
}

std::vector<RunDialog>& run_dialogs() {
    static std::vector<RunDialog> dialogs;
    return dialogs;
}

void forget_shown() {
    shown_boxes().clear();
    run_dialogs().clear();
    next_box_answer() = IDOK;
}

}  // namespace test

__attribute__((weak)) int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    // A null text or caption is recorded as an empty string.
    test::shown_boxes().push_back(
        test::ShownBox{owner, text ? text : "", caption ? caption : "", style});
    return test::next_box_answer();
}

__attribute__((weak)) int DialogBoxParam(HINSTANCE, LPCSTR name, HWND owner, DLGPROC, LPARAM init) {
    // A dialog named by number is recorded as "#", because its name cannot be read as a string.
    test::run_dialogs().push_back(test::RunDialog{IS_INTRESOURCE(name) ? "#" : name, owner, init});
    return -1;
}

__attribute__((weak)) void EndDialog(HWND, int) {}

__attribute__((weak)) void SetDlgItemText(HWND dlg, int id, LPCSTR text) {
    SetWindowText(GetDlgItem(dlg, id), text);
}

__attribute__((weak)) LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp) {
    return SendMessage(GetDlgItem(dlg, id), msg, wp, lp);
}

__attribute__((weak)) HMENU GetSystemMenu(HWND, BOOL) {
    return 0;
}

__attribute__((weak)) BOOL DeleteMenu(HMENU, UINT, UINT) {
    return FALSE;
}
