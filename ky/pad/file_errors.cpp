/*
 * Both helpers load a text from the string table by number and show it in a message box with the
 * application's caption. FileErrorBox first picks the number from the last file error and inserts
 * the file name at the message's %s.
 */
#include "pad/file_errors.h"

#include "pad/file_error_string.h"
#include "shell/app_state.h"

namespace {

constexpr int kStringSize = 257;  // 256 characters and the terminator
constexpr int kMessageSize = 1024;

}  // namespace

int FileErrorBox(HWND owner, LPSTR name, int item, UINT buttons) {
    AppState& app = App();
    const UINT id = FileErrorStringId(GetFileErrno());
    if (name != nullptr) AnsiUpper(name);
    char format[kStringSize];
    LoadString(app.hInst, id, format, sizeof format);
    char text[kMessageSize];
    // A null name is formatted as an empty string, so the %s still has an argument.
    wsprintf(text, format, name != nullptr ? name : "");
    const int answer = MessageBox(owner, text, app.szCaption, buttons | MB_ICONEXCLAMATION);
    if (item != 0) SetFocus(GetDlgItem(owner, item));
    return answer;
}

int MessageBoxById(HWND owner, UINT id, UINT style) {
    AppState& app = App();
    char text[kStringSize];
    LoadString(app.hInst, id, text, sizeof text);
    return MessageBox(owner, text, app.szCaption, style);
}
