// The clipboard functions of the API, over the program's Clipboard.
#include "platform/user/clipboard/clipboard.h"
#include "win/clipboard.h"

using user::Clipboard;

// Fails with FALSE while the clipboard is already open, even from the same window.
BOOL OpenClipboard(HWND hwnd) {
    return Clipboard::instance().open(hwnd) ? TRUE : FALSE;
}
BOOL CloseClipboard() {
    return Clipboard::instance().close() ? TRUE : FALSE;
}
BOOL EmptyClipboard() {
    return Clipboard::instance().empty() ? TRUE : FALSE;
}
// Answers the handle given, or 0 when closed or the format is 0; the clipboard then frees the
// block when it is replaced or emptied.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
    return Clipboard::instance().set(uFormat, hMem);
}
HANDLE GetClipboardData(UINT uFormat) {
    return Clipboard::instance().get(uFormat);
}
BOOL IsClipboardFormatAvailable(UINT uFormat) {
    return Clipboard::instance().available(uFormat) ? TRUE : FALSE;
}
// While closed, newer contents from other programs are fetched first.
int CountClipboardFormats() {
    return Clipboard::instance().count();
}
// Pass 0 to get the first format; 0 ends the enumeration.
UINT EnumClipboardFormats(UINT uFormat) {
    return Clipboard::instance().next_format(uFormat);
}
HWND GetClipboardOwner() {
    return Clipboard::instance().owner();
}
HWND GetOpenClipboardWindow() {
    return Clipboard::instance().opened_by();
}
