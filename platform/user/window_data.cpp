// Window words and longs, class words, properties, texts and relations.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/user/desktop_seam.h"
#include "platform/user/messaging.h"
#include "platform/user/painting.h"
#include "platform/user/placement.h"
#include "platform/user/proc_tokens.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

// Reads `size` bytes at `offset` as little-endian, so bytes 34 12 at offset 0 read as 0x1234. It
// fails and leaves *out unchanged when the offset is negative or any byte lies outside the buffer.
bool read_bytes(const std::vector<std::uint8_t>& bytes, int offset, int size, DWORD* out) {
    if (offset < 0 || static_cast<std::size_t>(offset) + size > bytes.size()) return false;
    DWORD v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | bytes[static_cast<std::size_t>(offset + i)];
    *out = v;
    return true;
}

// The mirror of read_bytes: writes the low `size` bytes of `value` little-endian, and writes
// nothing when out of range.
bool write_bytes(std::vector<std::uint8_t>& bytes, int offset, int size, DWORD value) {
    if (offset < 0 || static_cast<std::size_t>(offset) + size > bytes.size()) return false;
    for (int i = 0; i < size; ++i)
        bytes[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value >> (8 * i));
    return true;
}

// Going through name_text means that MAKEINTRESOURCE(5) and the text "#5" name the same property.
std::string prop_name(LPCSTR name) {
    return name_text(name);
}

}  // namespace

}  // namespace user

using namespace user;

// The GWW_ indexes that name window fields answer from those fields. Any other offset reads two of
// the window's extra bytes, and an out-of-range offset answers 0.
WORD GetWindowWord(HWND hwnd, int nOffset) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    switch (nOffset) {
        case GWW_HINSTANCE:
            return w->instance;
        case GWW_HWNDPARENT:
            return w->child() ? w->parent : w->owner;
        case GWW_ID:
            // For a top-level window, the id word is its menu handle.
            return w->child() ? w->id : w->menu;
        default:
            break;
    }
    DWORD v = 0;
    return read_bytes(w->extra, nOffset, 2, &v) ? static_cast<WORD>(v) : 0;
}

WORD SetWindowWord(HWND hwnd, int nOffset, WORD nVal) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    // The old value is read first through the same switch, so every case can answer it.
    WORD old = GetWindowWord(hwnd, nOffset);
    switch (nOffset) {
        case GWW_HINSTANCE:
            w->instance = nVal;
            return old;
        case GWW_HWNDPARENT:
            if (w->child())
                SetParent(hwnd, nVal);
            else
                w->owner = nVal;
            return old;
        case GWW_ID:
            if (w->child())
                w->id = nVal;
            else
                w->menu = nVal;
            return old;
        default:
            break;
    }
    // An out-of-range offset writes nothing and answers 0, the same as an old value of 0.
    return write_bytes(w->extra, nOffset, 2, nVal) ? old : 0;
}

LONG GetWindowLong(HWND hwnd, int nOffset) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    switch (nOffset) {
        case GWL_WNDPROC:
            // The procedure is handed out as a token from proc_token; SetWindowLong turns a token
            // back with proc_from_token.
            return proc_token(resolve_proc(w->proc));
        case GWL_STYLE:
            return static_cast<LONG>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w->ex_style);
        default:
            break;
    }
    DWORD v = 0;
    return read_bytes(w->extra, nOffset, 4, &v) ? static_cast<LONG>(v) : 0;
}

LONG SetWindowLong(HWND hwnd, int nOffset, LONG nVal) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    LONG old = GetWindowLong(hwnd, nOffset);
    switch (nOffset) {
        case GWL_WNDPROC: {
            // A value that proc_from_token cannot turn into a procedure answers 0, and the window
            // keeps its procedure.
            WNDPROC p = proc_from_token(nVal);
            if (!p) return 0;
            w->proc = p;
            return old;
        }
        case GWL_STYLE:
            w->style = static_cast<DWORD>(nVal);
            return old;
        case GWL_EXSTYLE:
            w->ex_style = static_cast<DWORD>(nVal);
            return old;
        default:
            break;
    }
    return write_bytes(w->extra, nOffset, 4, static_cast<DWORD>(nVal)) ? old : 0;
}

LRESULT CallWindowProc(WNDPROC wndprcPrev, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // The argument goes through resolve_proc, as GetWindowLong's answer does. When that yields
    // null, nothing is called and 0 is answered.
    WNDPROC p = resolve_proc(wndprcPrev);
    return p ? p(hwnd, uMsg, wParam, lParam) : 0;
}

int GetClassName(HWND hwnd, LPSTR lpszClassName, int cchClassName) {
    if (!lpszClassName || cchClassName <= 0) return 0;
    Window* w = find_window(hwnd);
    std::string name;
    if (w) {
        if (!w->cls) return 0;
        name = w->cls->name();
    } else if (DesktopSeam& seam = desktop_seam(); hwnd != 0 && seam.remote_class) {
        name = seam.remote_class(hwnd);  // a window of another program
    }
    if (name.empty()) return 0;
    // Truncated to leave room for the terminator: a 6-character name in a 4-byte buffer copies 3
    // characters and answers 3.
    int n = std::min<int>(static_cast<int>(name.size()), cchClassName - 1);
    std::memcpy(lpszClassName, name.data(), static_cast<std::size_t>(n));
    lpszClassName[n] = '\0';
    return n;
}

WORD GetClassWord(HWND hwnd, int nIndex) {
    Window* w = find_window(hwnd);
    if (!w || !w->cls) return 0;
    const WNDCLASS& c = w->cls->info();
    switch (nIndex) {
        case GCW_HBRBACKGROUND:
            return c.hbrBackground;
        case GCW_HCURSOR:
            return c.hCursor;
        case GCW_HICON:
            return c.hIcon;
        case GCW_HMODULE:
            return c.hInstance;
        case GCW_CBWNDEXTRA:
            return static_cast<WORD>(c.cbWndExtra);
        case GCW_CBCLSEXTRA:
            return static_cast<WORD>(c.cbClsExtra);
        case GCW_STYLE:
            return c.style;
        case GCW_ATOM:
            return w->cls->atom();
        default:
            break;
    }
    DWORD v = 0;
    // Any other index reads the class extra bytes, which every window of the class shares.
    return read_bytes(w->cls->extra(), nIndex, 2, &v) ? static_cast<WORD>(v) : 0;
}

WORD SetClassWord(HWND hwnd, int nIndex, WORD wNewWord) {
    Window* w = find_window(hwnd);
    if (!w || !w->cls) return 0;
    WORD old = GetClassWord(hwnd, nIndex);
    WNDCLASS& c = w->cls->info();
    switch (nIndex) {
        case GCW_HBRBACKGROUND:
            c.hbrBackground = wNewWord;
            return old;
        case GCW_HCURSOR:
            c.hCursor = wNewWord;
            return old;
        case GCW_HICON:
            c.hIcon = wNewWord;
            return old;
        case GCW_STYLE:
            c.style = wNewWord;
            return old;
        default:
            break;
    }
    return write_bytes(w->cls->extra(), nIndex, 2, wNewWord) ? old : 0;
}

LONG GetClassLong(HWND hwnd, int nIndex) {
    Window* w = find_window(hwnd);
    if (!w || !w->cls) return 0;
    if (nIndex == GCL_WNDPROC) return proc_token(w->cls->info().lpfnWndProc);
    DWORD v = 0;
    return read_bytes(w->cls->extra(), nIndex, 4, &v) ? static_cast<LONG>(v) : 0;
}

LONG SetClassLong(HWND hwnd, int nIndex, LONG lNewLong) {
    Window* w = find_window(hwnd);
    if (!w || !w->cls) return 0;
    LONG old = GetClassLong(hwnd, nIndex);
    if (nIndex == GCL_WNDPROC) {
        WNDPROC p = proc_from_token(lNewLong);
        if (!p) return 0;
        // Only the class record changes. Windows already created keep the procedure stored in
        // their own proc field.
        w->cls->info().lpfnWndProc = p;
        return old;
    }
    return write_bytes(w->cls->extra(), nIndex, 4, static_cast<DWORD>(lNewLong)) ? old : 0;
}

BOOL SetProp(HWND hwnd, LPCSTR lpsz, LPARAM hData) {
    Window* w = find_window(hwnd);
    if (!w || !lpsz) return FALSE;
    std::string name = prop_name(lpsz);
    for (auto& p : w->props) {
        // Names match without regard to case, so a SetProp of "Data" replaces an existing "DATA".
        if (same_name(p.first, name)) {
            p.second = hData;
            return TRUE;
        }
    }
    w->props.emplace_back(name, hData);
    return TRUE;
}

LPARAM GetProp(HWND hwnd, LPCSTR lpsz) {
    Window* w = find_window(hwnd);
    if (!w || !lpsz) return 0;
    std::string name = prop_name(lpsz);
    for (auto& p : w->props)
        if (same_name(p.first, name)) return p.second;
    return 0;
}

LPARAM RemoveProp(HWND hwnd, LPCSTR lpsz) {
    Window* w = find_window(hwnd);
    if (!w || !lpsz) return 0;
    std::string name = prop_name(lpsz);
    for (auto it = w->props.begin(); it != w->props.end(); ++it) {
        if (same_name(it->first, name)) {
            LPARAM v = it->second;
            // The answer is 0 both for a missing name and for a stored value of 0.
            w->props.erase(it);
            return v;
        }
    }
    return 0;
}

void SetWindowText(HWND hwnd, LPCSTR lpsz) {
    // A null text is sent as an empty string, so the window procedure gets a valid pointer.
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpsz ? lpsz : ""));
}

int GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax) {
    if (!lpsz || cbMax <= 0) return 0;
    // The buffer is emptied first, so it holds a string even if the window answers without
    // writing.
    lpsz[0] = '\0';
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(cbMax), reinterpret_cast<LPARAM>(lpsz)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL IsWindow(HWND hwnd) {
    if (find_window(hwnd)) return TRUE;
    DesktopSeam& seam = desktop_seam();
    // A handle not found locally still counts as a window when the desktop seam reports it as
    // another program's window.
    return hwnd != 0 && seam.is_remote && seam.is_remote(hwnd) ? TRUE : FALSE;
}

BOOL IsChild(HWND hwndParent, HWND hwnd) {
    Window* w = find_window(hwnd);
    // Walks up through parents while the window is a child. Reaching a top-level window ends the
    // walk, so an owned window is never the child of its owner.
    while (w && w->child()) {
        if (w->parent == hwndParent) return TRUE;
        w = find_window(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    return w->child() ? w->parent : w->owner;
}

HWND SetParent(HWND hwndChild, HWND hwndNewParent) {
    Window* w = find_window(hwndChild);
    Window* np = find_window(hwndNewParent);
    if (!w || (hwndNewParent && !np)) return 0;
    HWND old = w->parent;
    bool visible = w->visible();
    // Hidden before the move and shown again with SW_SHOWNA, which shows the window without
    // activating it.
    if (visible) ShowWindow(hwndChild, SW_HIDE);
    // siblings_of follows the current parent, so it is taken once before the parent changes and
    // again after. The window goes first in the new list, topmost in the z-order.
    std::erase(siblings_of(*w), hwndChild);
    w->parent = hwndNewParent;
    siblings_of(*w).insert(siblings_of(*w).begin(), hwndChild);
    if (visible) ShowWindow(hwndChild, SW_SHOWNA);
    return old;
}

HWND GetWindow(HWND hwnd, UINT fuRel) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    if (fuRel == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    // A child has an owner only when one was given to it (an MDI icon title).
    if (fuRel == GW_OWNER) return w->owner;
    std::vector<HWND>& sib = siblings_of(*w);
    auto it = std::find(sib.begin(), sib.end(), hwnd);
    // A window missing from its own sibling list answers 0 for every other relation.
    if (it == sib.end()) return 0;
    switch (fuRel) {
        case GW_HWNDFIRST:
            return sib.front();
        case GW_HWNDLAST:
            return sib.back();
        case GW_HWNDNEXT:
            // In [A, B, C] (topmost first), GW_HWNDNEXT of B is C and of C is 0; GW_HWNDPREV of A
            // is 0.
            return it + 1 == sib.end() ? 0 : *(it + 1);
        case GW_HWNDPREV:
            return it == sib.begin() ? 0 : *(it - 1);
        default:
            return 0;
    }
}

HWND GetTopWindow(HWND hwnd) {
    // Handle 0 and the desktop both mean the top-level list, whose first entry is the topmost.
    if (hwnd == 0 || hwnd == WindowTable::instance().desktop()) {
        auto& tops = WindowTable::instance().top_level();
        return tops.empty() ? 0 : tops.front();
    }
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT uFlag) {
    // Any flag other than GW_HWNDPREV is taken as GW_HWNDNEXT.
    return GetWindow(hwnd, uFlag == GW_HWNDPREV ? GW_HWNDPREV : GW_HWNDNEXT);
}

HWND GetDesktopWindow() {
    return WindowTable::instance().desktop();
}

HWND FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindow) {
    std::string cls = name_text(lpszClassName);
    for (HWND h : WindowTable::instance().top_level()) {
        Window* w = find_window(h);
        if (!w || !w->cls) continue;
        if (lpszClassName) {
            bool match = IS_INTRESOURCE(lpszClassName)
                             ? w->cls->atom() == reinterpret_cast<std::uintptr_t>(lpszClassName)
                             : same_name(w->cls->name(), cls);
            if (!match) continue;
        }
        // The title must match in length and may differ only in ASCII case.
        if (lpszWindow && !same_name(w->text, lpszWindow)) continue;  // case does not matter
        return h;
    }
    DesktopSeam& seam = desktop_seam();
    // The desktop seam is asked about other programs only when no local top-level window matches.
    return seam.find_remote ? seam.find_remote(lpszClassName, lpszWindow) : 0;
}

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    if (!lpEnumFunc) return FALSE;
    // A copy, so the callback may create or destroy windows; handles destroyed meanwhile are
    // skipped by the find_window check.
    std::vector<HWND> tops = WindowTable::instance().top_level();
    for (HWND h : tops)
        if (find_window(h) && !lpEnumFunc(h, lParam)) return FALSE;
    // Then the top-level windows of the other programs of the desktop.
    DesktopSeam& seam = desktop_seam();
    if (!seam.list_remote) return TRUE;
    // Remote handles are not checked with find_window; the callback gets each one the seam lists.
    for (HWND h : seam.list_remote())
        if (!lpEnumFunc(h, lParam)) return FALSE;
    return TRUE;
}

namespace {
// Depth first: each child is reported, then all of its descendants, before its next sibling. A
// false from the callback stops the whole walk. The child list is copied, as in EnumWindows.
bool enum_children(HWND parent, WNDENUMPROC fn, LPARAM lp) {
    Window* w = find_window(parent);
    if (!w) return true;
    std::vector<HWND> kids = w->children;
    for (HWND h : kids) {
        if (!find_window(h)) continue;
        if (!fn(h, lp)) return false;
        if (!enum_children(h, fn, lp)) return false;
    }
    return true;
}
}  // namespace

BOOL EnumChildWindows(HWND hwndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    if (!lpEnumFunc) return FALSE;
    // An unknown parent enumerates nothing and answers TRUE.
    return enum_children(hwndParent, lpEnumFunc, lParam) ? TRUE : FALSE;
}

HWND GetDlgItem(HWND hwndDlg, int nIDDlgItem) {
    Window* w = find_window(hwndDlg);
    if (!w) return 0;
    // Only direct children are searched, topmost first, and the first match wins. The id is
    // compared as a WORD, so -1 matches 0xFFFF.
    for (HWND h : w->children) {
        Window* c = find_window(h);
        if (c && c->id == static_cast<WORD>(nIDDlgItem)) return h;
    }
    return 0;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = find_window(hwnd);
    // A top-level window answers 0, although its GWW_ID word holds its menu.
    return w && w->child() ? w->id : 0;
}
