#include "pad/search.h"

#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

constexpr int kNotFoundSize = 128;

// 'A'-'Z' become 'a'-'z'; every other byte stays as it is.
BYTE fold(BYTE c) {
    return c >= 0x41 && c <= 0x5A ? static_cast<BYTE>(c + 0x20) : c;
}

// True when the findLen bytes at `text` equal `find` under the case rule.
bool matches_at(LPCSTR text, LPCSTR find, UINT findLen, BOOL caseSensitive) {
    for (UINT i = 0; i < findLen; ++i) {
        const BYTE a = static_cast<BYTE>(text[i]);
        const BYTE b = static_cast<BYTE>(find[i]);
        if (caseSensitive ? a != b : fold(a) != fold(b)) return false;
    }
    return true;
}

}  // namespace

LONG FindInText(LPCSTR text, UINT textLen, LPCSTR find, UINT findLen, UINT start, UINT end,
                BOOL backward, BOOL caseSensitive) {
    const LONG last = static_cast<LONG>(textLen) - static_cast<LONG>(findLen);
    if (backward) {
        for (LONG p = static_cast<LONG>(start) - static_cast<LONG>(findLen); p >= 0; --p)
            if (p <= last && matches_at(text + p, find, findLen, caseSensitive)) return p;
    } else {
        for (LONG p = end; p <= last; ++p)
            if (matches_at(text + p, find, findLen, caseSensitive)) return p;
    }
    return -1;
}

void SearchPad(HWND owner, BOOL backward) {
    AppState& app = App();
    if (app.hwndActivePad == 0) return;
    const HWND edit = GetWindowWord(app.hwndActivePad, PAD_EDIT);
    const DWORD selection = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
    const UINT start = LOWORD(selection);
    const UINT end = HIWORD(selection);

    const HLOCAL buffer = static_cast<HLOCAL>(SendMessage(edit, EM_GETHANDLE, 0, 0));
    const char* text = buffer != 0 ? LocalLock(buffer) : nullptr;
    LONG found = -1;
    const UINT findLen = static_cast<UINT>(lstrlen(app.szFindText));
    if (text != nullptr) {
        found = FindInText(text, static_cast<UINT>(lstrlen(text)), app.szFindText, findLen, start,
                           end, backward, app.fCaseSensitive);
        if (found >= 0)
            SendMessage(edit, EM_SETSEL, 0,
                        MAKELPARAM(static_cast<WORD>(found), static_cast<WORD>(found + findLen)));
        LocalUnlock(buffer);
    }
    if (found >= 0) return;

    char format[kNotFoundSize];
    LoadString(app.hInst, IDS_TEXTNOTFOUND, format, sizeof format);
    char message[kNotFoundSize + KY_NAME_SIZE];
    wsprintf(message, format, static_cast<LPCSTR>(app.szFindText));
    MessageBox(owner, message, app.szCaption, MB_OK | MB_ICONEXCLAMATION);
}
