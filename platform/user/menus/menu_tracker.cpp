/*
 * Runs one modal menu session at a time for a window's bar and system menu, or for a popup tracked
 * on its own. A MenuTracker lives on the stack of the entry point and records itself and its owner
 * in two function-local statics, so a second session is refused and cancel_menu_mode can reach it.
 * run_window collects the bar entries, picks a start from the command and key, sends WM_INITMENU
 * and collects again. loop feeds keys and mouse input to on_key, on_char and on_mouse until done_
 * is set. finish always runs last: it tears everything down and only then posts the chosen
 * command.
 */
#include "platform/user/menus/menu_tracker.h"

#include <cctype>
#include <vector>

#include "platform/user/focus.h"
#include "platform/user/frame.h"
#include "platform/user/input_router.h"
#include "platform/user/menus/menu_bar.h"
#include "platform/user/menus/menu_table.h"
#include "platform/user/menus/popup_window.h"
#include "platform/user/menus/system_menu.h"
#include "platform/user/messaging.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

// Owner of the running session, or 0. A nonzero value makes track_window_menu and track_popup_menu
// refuse to start another session; finish resets it to 0.
HWND& current_owner() {
    static HWND h = 0;
    return h;
}

class MenuTracker;
// The running tracker, so cancel_menu_mode can reach it from a message dispatched inside loop.
// finish clears it before anything else, so a later cancel finds nothing.
MenuTracker*& current_tracker() {
    static MenuTracker* t = nullptr;
    return t;
}

class MenuTracker {
public:
    explicit MenuTracker(HWND owner) : owner_(owner) {}

    // Fills the bar's entries: the system menu box (when the window has one)
    // and then each bar item. A minimized window offers its system menu only.
    void collect_bar();
    // Runs the loop for SC_KEYMENU/SC_MOUSEMENU.
    void run_window(WPARAM command, UINT key, POINT pt);
    // Runs the loop for a popup on its own.
    bool run_popup(HMENU menu, UINT flags, POINT at);
    // Ends the loop now: popups close, the capture goes, nothing is chosen.
    void cancel();

private:
    // One clickable place on the bar. entries_ holds the system entry first when there is one,
    // then bar items in bar order minus separators and zero-width items, so an entry's index can
    // differ from its bar_index.
    struct Entry {
        HMENU popup = 0;  // the popup it opens, or 0 for a plain command
        UINT id = 0;
        bool system = false;
        int bar_index = -1;  // position on the bar (-1 for the system menu)
        RECT rect{};         // screen coordinates
    };
    // One level of the popup stack. open_[0] hangs from the bar, or is the tracked popup; each
    // later level is a submenu of the one before. system is passed on to submenus, so their
    // choices post WM_SYSCOMMAND.
    struct Open {
        HMENU menu = 0;
        HWND window = 0;
        bool system = false;
    };

    // Rechecked after each sent message, because the window may destroy itself while handling one.
    bool alive() const { return find_window(owner_) != nullptr; }
    bool is_child() const {
        Window* w = find_window(owner_);
        return w && w->child();
    }
    // The entry of a maximized child's system menu box (a bitmap popup at the
    // start of the bar), or -1.
    int child_box_entry() const {
        Window* w = find_window(owner_);
        Menu* bar = w ? find_menu(w->menu) : nullptr;
        // The loop returns on the first non-system entry, so only that entry can be the box, and
        // only if it is bar item 0.
        for (std::size_t i = 0; bar && i < entries_.size(); ++i) {
            if (entries_[i].system) continue;
            const MenuItem& it = bar->items[static_cast<std::size_t>(entries_[i].bar_index)];
            bool box = entries_[i].bar_index == 0 && it.is_popup() && (it.flags & MF_BITMAP);
            return box ? static_cast<int>(i) : -1;
        }
        return -1;
    }
    bool has_bar_items() const {
        // True when anything follows a leading system entry: {system, File} gives 2 > 1, {system}
        // gives 1 > 1, false.
        return entries_.size() > (!entries_.empty() && entries_[0].system ? 1u : 0u);
    }
    void init_menu(HMENU menu);
    void loop();
    void finish();

    // The bar.
    void select_entry(int index, bool open, bool select_first);
    int entry_at(POINT screen) const;
    int bar_mnemonic(char ch) const;
    // Popups.
    bool open_popup(HMENU menu, POINT at, int position, bool system);
    void close_popups_after(std::size_t keep);
    void select_item(std::size_t level, int index);
    void move_selection(int step);
    void open_selected_submenu(bool select_first);
    void choose(std::size_t level, int index);
    // Chooses Close of the open system menu, when it has an enabled one.
    void choose_close();
    int item_mnemonic(const Menu& menu, char ch) const;
    // Asks the window what a character that is no mnemonic means
    // (WM_MENUCHAR): answers the item position it names, or -1 after a beep
    // (answer 0) or with the loop ended (answer 1).
    int ask_menu_char(char c, HMENU menu, bool system);
    void notify_select(HMENU menu, int index, bool system);

    void on_key(const MSG& msg);
    void on_char(char ch);
    void on_mouse(const MSG& msg);

    HWND owner_;
    std::vector<Entry> entries_;
    // Index into entries_ of the lit bar entry, or -1. While it is >= 0, finish and cancel clear
    // the bar highlight.
    int entry_ = -1;
    std::vector<Open> open_;
    // Set by run_popup: with no bar, bar hits, bar mnemonics and Left/Right moves along the bar
    // are all ignored.
    bool popup_only_ = false;
    bool done_ = false;
    // An Alt press with no other key press since. Its release ends the loop.
    bool alt_seen_ = false;
    bool chosen_ = false;
    // Tells finish to swallow what remains of the last pressed key.
    bool ended_by_key_ = false;
    // The open popup came with the pointer passing over its bar item.
    bool opened_by_passing_ = false;
    bool chosen_system_ = false;
    UINT chosen_id_ = 0;
    // The press on the bar that began the loop: a second press on the system
    // box soon after is a double click, which closes the window.
    bool by_mouse_ = false;
    DWORD pressed_at_ = 0;
};

// Appends to entries_ without clearing it first, so callers that collect again must clear it.
void MenuTracker::collect_bar() {
    Window* w = find_window(owner_);
    if (!w) return;
    POINT o = window_origin(*w);
    auto screen = [&](RECT r) {
        return RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
    };
    if (w->style & WS_SYSMENU) {
        Entry e;
        e.popup = system_menu_of(owner_, true);
        e.system = true;
        RECT box = sysmenu_box(*w);
        // A minimized window's whole rectangle counts as its system box, so a press anywhere on it
        // hits the system entry.
        if (w->minimized) box = {0, 0, w->width(), w->height()};
        e.rect = screen(box);
        // When no system menu is obtained, the window has no system entry and the entries begin
        // with the bar.
        if (e.popup) entries_.push_back(e);
    }
    if (w->minimized || !has_menu_bar(*w)) return;
    Menu* bar = find_menu(w->menu);
    if (!bar) return;
    std::vector<RECT> rects = bar_item_rects(*w);
    for (std::size_t i = 0; i < bar->items.size() && i < rects.size(); ++i) {
        const MenuItem& it = bar->items[i];
        // Items skipped here get no entry, which is why bar_index is kept apart from the entry
        // index.
        if (it.is_separator() || rects[i].right <= rects[i].left) continue;
        Entry e;
        e.popup = it.is_popup() ? it.popup : 0;
        e.id = it.id;
        e.bar_index = static_cast<int>(i);
        e.rect = screen(rects[i]);
        entries_.push_back(e);
    }
}

void MenuTracker::init_menu(HMENU menu) {
    send(owner_, WM_INITMENU, menu, 0);
}

// Every return after the statics and the capture are set goes through finish, which undoes them.
void MenuTracker::run_window(WPARAM command, UINT key, POINT pt) {
    collect_bar();
    if (entries_.empty()) return;
    int first_bar = entries_[0].system ? 1 : 0;
    int start = -1;
    bool open = false;
    if (command == SC_MOUSEMENU) {
        // A press that misses every entry starts no session.
        start = entry_at(pt);
        open = true;
        if (start < 0) return;
        by_mouse_ = true;
        // Kept for on_mouse: a second press on the open system box within GetDoubleClickTime of
        // this one chooses Close.
        pressed_at_ = static_cast<DWORD>(GetMessageTime());
    } else if (key == ' ' || (key == '-' && is_child())) {
        // Alt+Space: the window's system menu; Alt+minus: a child window's.
        if (!entries_[0].system) return;
        start = 0;
        open = true;
    } else if (key == '-' && (start = child_box_entry()) >= 0) {
        // Alt+minus on a frame whose bar holds a maximized child's system menu.
        open = true;
    } else if (key != 0) {
        // The key is upper-cased before it is compared with mnemonic_of's result. A key that
        // matches nothing beeps, and the window never enters menu mode.
        start = bar_mnemonic(static_cast<char>(std::toupper(static_cast<unsigned char>(key))));
        if (start < 0) {
            MessageBeep(0);
            return;
        }
        open = true;
    } else {
        // Alt or F10 alone: the first bar item; a window without a bar stays as it is.
        if (!has_bar_items()) return;
        start = first_bar;
        // A maximized child's box is passed over: the program's first menu is lit.
        if (child_box_entry() == first_bar && static_cast<int>(entries_.size()) > first_bar + 1)
            ++start;
    }
    // Set before WM_INITMENU is sent, so while the window handles it, tracking_window() already
    // names the window and a nested track call is refused.
    current_owner() = owner_;
    current_tracker() = this;
    SetCapture(owner_);
    Window* w = find_window(owner_);
    // WM_INITMENU names the system menu when the start is the system entry, and otherwise the
    // window's bar menu.
    HMENU first =
        entries_[static_cast<std::size_t>(start)].system || !w ? entries_[0].popup : w->menu;
    init_menu(first);
    if (!alive()) return finish();
    // The window may have changed its bar while it heard WM_INITMENU.
    entries_.clear();
    collect_bar();
    if (entries_.empty()) return finish();
    // The bar may have shrunk, so start is clamped to the last entry: start 4 with 3 entries
    // becomes 2.
    if (start >= static_cast<int>(entries_.size())) start = static_cast<int>(entries_.size()) - 1;
    // Entered by a key or a click on a plain bar item: that item is chosen at once
    // when typed, highlighted when clicked.
    const Entry& e = entries_[static_cast<std::size_t>(start)];
    if (open && e.popup == 0 && command != SC_MOUSEMENU) {
        select_entry(start, false, false);
        Menu* bar = w ? find_menu(w->menu) : nullptr;
        // Only a choosable item is posted as WM_COMMAND. For any other item the session just ends.
        if (bar && bar->items[static_cast<std::size_t>(e.bar_index)].choosable()) {
            chosen_ = true;
            chosen_id_ = e.id;
        }
        return finish();
    }
    // A keyboard start selects the popup's first item; a mouse start opens the popup with nothing
    // selected.
    select_entry(start, open, command != SC_MOUSEMENU);
    loop();
    finish();
}

// Answers false only when the menu or the window is not found up front. Past that it answers true,
// whether or not the popup opened.
bool MenuTracker::run_popup(HMENU menu, UINT flags, POINT at) {
    if (!find_menu(menu) || !alive()) return false;
    popup_only_ = true;
    current_owner() = owner_;
    current_tracker() = this;
    SetCapture(owner_);
    init_menu(menu);
    if (alive() && open_popup(menu, at, 0, false)) {
        HWND pw = open_.back().window;
        RECT r;
        GetWindowRect(pw, &r);
        int width = r.right - r.left;
        // The popup is first placed with its left edge at at.x. Right alignment shifts it left by
        // its width, centre alignment by half: width 120 at x 500 gives a right-aligned left edge
        // of 380.
        int dx = (flags & TPM_RIGHTALIGN) ? -width : (flags & TPM_CENTERALIGN) ? -width / 2 : 0;
        if (dx != 0)
            SetWindowPos(pw, 0, at.x + dx, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        loop();
    }
    finish();
    return true;
}

void MenuTracker::loop() {
    while (!done_ && alive()) {
        MSG msg;
        // WM_QUIT is posted again, so the program's own loop still sees it after the menu ends.
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            // Only presses go through TranslateMessage, which makes the WM_CHAR that on_char
            // handles on a later turn.
            const bool press = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
            if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
                on_char(static_cast<char>(msg.wParam));
            else
                on_key(msg);
            // A key that ends the menu is used up whole: neither its
            // character nor its release reaches the window afterwards.
            if (done_ && (press || msg.message == WM_CHAR || msg.message == WM_SYSCHAR))
                ended_by_key_ = true;
            else if (press)
                TranslateMessage(&msg);
        } else if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                   (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK)) {
            // Mouse input, client and non-client, is never dispatched. on_mouse works from msg.pt
            // in screen coordinates.
            on_mouse(msg);
        } else {
            DispatchMessage(&msg);
            // Something else took the mouse (a dialog, say): the menu gives way.
            if (capture_window() != owner_) done_ = true;
        }
    }
}

// Called from outside the loop, for example during a dispatched message. It closes popups, the
// highlight and the capture now. It leaves the statics and the closing notification to finish,
// which runs once loop sees done_.
void MenuTracker::cancel() {
    chosen_ = false;
    done_ = true;
    close_popups_after(0);
    if (entry_ >= 0) set_bar_highlight(owner_, -1);
    entry_ = -1;
    if (capture_window() == owner_) ReleaseCapture();
}

// Order matters. The static tracker goes first, so a cancel cannot re-enter. Popups and capture go
// before the window hears the closing WM_MENUSELECT. The command is posted, not sent, so it
// arrives after the session is gone.
void MenuTracker::finish() {
    current_tracker() = nullptr;
    close_popups_after(0);
    if (entry_ >= 0) set_bar_highlight(owner_, -1);  // also redraws a highlighted system box
    entry_ = -1;
    if (capture_window() == owner_) ReleaseCapture();
    current_owner() = 0;
    if (ended_by_key_) eat_rest_of_key(last_key_down());
    if (!alive()) return;
    send(owner_, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    if (chosen_ && alive())
        PostMessage(owner_, chosen_system_ ? WM_SYSCOMMAND : WM_COMMAND, chosen_id_, 0);
}

// ---- The bar -----------------------------------------------------------------

int MenuTracker::entry_at(POINT screen) const {
    // The first matching entry wins, so a minimized window's system entry takes any point on the
    // window.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (PtInRect(&entries_[i].rect, screen)) return static_cast<int>(i);
    return -1;
}

// Returns an entry index, not a bar position, and skips the system entry.
int MenuTracker::bar_mnemonic(char ch) const {
    Window* w = find_window(owner_);
    Menu* bar = w ? find_menu(w->menu) : nullptr;
    if (!bar) return -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.system) continue;
        if (mnemonic_of(bar->items[static_cast<std::size_t>(e.bar_index)].text) == ch)
            return static_cast<int>(i);
    }
    return -1;
}

// A new bar entry first closes every open popup, so at most one chain of popups hangs from the
// bar. opened_by_passing_ is reset here, and on_mouse sets it again afterwards when needed.
void MenuTracker::select_entry(int index, bool open, bool select_first) {
    close_popups_after(0);
    opened_by_passing_ = false;
    entry_ = index;
    const Entry& e = entries_[static_cast<std::size_t>(index)];
    set_bar_highlight(owner_, e.system ? kSystemBoxHighlight : e.bar_index);
    Window* w = find_window(owner_);
    if (!w) return;
    if (e.system)
        notify_select(e.popup, -1, true);
    else
        notify_select(w->menu, e.bar_index, false);
    if (!open || e.popup == 0 || !alive()) return;
    // The popup drops from the entry's lower-left corner.
    POINT at{e.rect.left, e.rect.bottom};
    // The position given to WM_INITMENUPOPUP is the bar_index, or 0 for the system menu.
    if (open_popup(e.popup, at, e.system ? 0 : e.bar_index, e.system) && select_first)
        move_selection(1);
}

// ---- Popups --------------------------------------------------------------------

bool MenuTracker::open_popup(HMENU menu, POINT at, int position, bool system) {
    // A system menu (also a child's, shown in its frame's bar) greys what its
    // window's state rules out.
    if (Menu* m = find_menu(menu); m && m->system_of) prepare_system_menu(m->system_of, menu);
    // The window may remove the menu, or itself, while handling this, so both are checked again
    // before a window is made.
    send(owner_, WM_INITMENUPOPUP, menu, MAKELPARAM(static_cast<WORD>(position), system ? 1 : 0));
    if (!alive() || !find_menu(menu)) return false;
    HWND pw = open_popup_window(owner_, menu, at);
    if (!pw) return false;
    open_.push_back({menu, pw, system});
    return true;
}

// Destroys popups from the innermost outwards until keep levels remain; keep 0 closes them all.
// Each is popped before DestroyWindow, so open_ never names a dying window.
void MenuTracker::close_popups_after(std::size_t keep) {
    while (open_.size() > keep) {
        HWND pw = open_.back().window;
        open_.pop_back();
        DestroyWindow(pw);
    }
}

// index -1 reports the popup itself as highlighted from the bar; any other index reports that item
// of menu.
void MenuTracker::notify_select(HMENU menu, int index, bool system) {
    Menu* m = find_menu(menu);
    if (!m || !alive()) return;
    if (index < 0) {  // the popup itself, selected from the bar
        send(owner_, WM_MENUSELECT, menu,
             MAKELPARAM(static_cast<WORD>(MF_POPUP | MF_HILITE | (system ? MF_SYSMENU : 0)), menu));
        return;
    }
    const MenuItem& it = m->items[static_cast<std::size_t>(index)];
    // Keeps the low byte of the item's flags and adds MF_HILITE, plus MF_SYSMENU for the system
    // menu. wParam is the submenu handle for a popup item and the command id otherwise.
    UINT flags = static_cast<UINT>((it.flags & 0xFF) | MF_HILITE | (system ? MF_SYSMENU : 0));
    send(owner_, WM_MENUSELECT, it.is_popup() ? it.popup : it.id, MAKELPARAM(flags, menu));
}

// Selecting at a level closes every deeper popup. Selecting the current item again does nothing,
// so the window is not told twice. Index -1 clears the highlight without telling the window.
void MenuTracker::select_item(std::size_t level, int index) {
    if (level >= open_.size()) return;
    close_popups_after(level + 1);
    Open& o = open_[level];
    if (popup_selection(o.window) == index) return;
    set_popup_selection(o.window, index);
    if (index >= 0) notify_select(o.menu, index, o.system);
}

// Steps through the innermost popup, wrapping around and skipping separators. From no selection,
// +1 lands on the first item and -1 on the last. With 4 items, a separator at 2 and selection 1,
// step +1 skips 2 and lands on 3. Greyed items can be selected. At most n tries, so a menu of only
// separators keeps its selection.
void MenuTracker::move_selection(int step) {
    if (open_.empty()) return;
    Open& o = open_.back();
    Menu* m = find_menu(o.menu);
    if (!m || m->items.empty()) return;
    int n = static_cast<int>(m->items.size());
    int at = popup_selection(o.window);
    for (int tries = 0; tries < n; ++tries) {
        at = at < 0 ? (step > 0 ? 0 : n - 1) : (at + step + n) % n;
        if (!m->items[static_cast<std::size_t>(at)].is_separator()) {
            select_item(open_.size() - 1, at);
            return;
        }
    }
}

void MenuTracker::open_selected_submenu(bool select_first) {
    if (open_.empty()) return;
    // Copied by value, so it stays valid after open_popup pushes onto open_.
    Open o = open_.back();
    Menu* m = find_menu(o.menu);
    int sel = popup_selection(o.window);
    if (!m || sel < 0) return;
    const MenuItem& it = m->items[static_cast<std::size_t>(sel)];
    // A greyed or disabled submenu does not open.
    if (!it.is_popup() || (it.flags & (MF_GRAYED | MF_DISABLED))) return;
    RECT r = popup_item_rect(o.window, sel);
    // The submenu opens at the top-right corner of its item.
    if (open_popup(it.popup, {r.right, r.top}, sel, o.system) && select_first) move_selection(1);
}

// A popup item opens its submenu, with the first item selected, instead of being chosen. An item
// that is not choosable is ignored and the loop runs on.
void MenuTracker::choose(std::size_t level, int index) {
    if (level >= open_.size()) return;
    Menu* m = find_menu(open_[level].menu);
    if (!m || index < 0 || static_cast<std::size_t>(index) >= m->items.size()) return;
    const MenuItem& it = m->items[static_cast<std::size_t>(index)];
    if (it.is_popup()) {
        select_item(level, index);
        open_selected_submenu(true);
        return;
    }
    if (!it.choosable()) return;
    chosen_ = true;
    chosen_system_ = open_[level].system;
    chosen_id_ = it.id;
    done_ = true;
}

// Sets the choice only. The caller ends the loop.
void MenuTracker::choose_close() {
    if (open_.empty() || !open_[0].system) return;
    MenuTable::Place p = MenuTable::instance().locate(open_[0].menu, SC_CLOSE, MF_BYCOMMAND);
    if (!p.menu || !p.menu->items[static_cast<std::size_t>(p.index)].choosable()) return;
    chosen_ = true;
    chosen_system_ = true;
    chosen_id_ = SC_CLOSE;
}

int MenuTracker::ask_menu_char(char c, HMENU menu, bool system) {
    // The kind is MF_SYSMENU for the system menu, MF_POPUP when a popup is open, and 0 for the
    // bar.
    UINT kind = system ? MF_SYSMENU : (open_.empty() ? 0 : MF_POPUP);
    LRESULT r = send(owner_, WM_MENUCHAR, static_cast<unsigned char>(c), MAKELPARAM(kind, menu));
    WORD how = HIWORD(static_cast<DWORD>(r));
    // A high word of 2 names an item position in the low word: an answer with high word 2 and low
    // word 3 returns 3.
    if (how == 2) return LOWORD(static_cast<DWORD>(r));
    if (how == 1)
        done_ = true;
    else
        MessageBeep(0);
    return -1;
}

// Separators are skipped; when two items share a mnemonic, the first wins.
int MenuTracker::item_mnemonic(const Menu& menu, char ch) const {
    for (std::size_t i = 0; i < menu.items.size(); ++i)
        if (!menu.items[i].is_separator() && mnemonic_of(menu.items[i].text) == ch)
            return static_cast<int>(i);
    return -1;
}

// ---- Input ------------------------------------------------------------------------

void MenuTracker::on_key(const MSG& msg) {
    bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    UINT vk = msg.wParam;
    // Alt pressed and then released with no other key between ends the loop. Any other press
    // clears alt_seen_ below.
    if (vk == VK_MENU) {
        if (down)
            alt_seen_ = true;
        else if (alt_seen_)
            done_ = true;
        return;
    }
    if (!down) return;
    alt_seen_ = false;
    int count = static_cast<int>(entries_.size());
    switch (vk) {
        case VK_F10:
            done_ = true;
            break;
        case VK_ESCAPE:
            // Escape closes only the innermost popup when a deeper level exists, or when a single
            // popup hangs from a bar that has items. In every other case (a tracked popup, the bar
            // with nothing open, or a system menu with no bar items) it ends the loop.
            if (open_.size() > 1 ||
                (open_.size() == 1 && !popup_only_ && entry_ >= 0 && has_bar_items())) {
                close_popups_after(open_.size() - 1);
                // With the bar's popup closed, the entry stays lit and the window is told of it
                // again.
                if (open_.empty() && entry_ >= 0) select_entry(entry_, false, false);
            } else {
                done_ = true;
            }
            break;
        case VK_UP:
        case VK_DOWN:
            // On the bar with nothing open, Up and Down open the lit entry's popup with its first
            // item selected.
            if (open_.empty()) {
                if (entry_ >= 0) select_entry(entry_, true, true);
            } else {
                move_selection(vk == VK_DOWN ? 1 : -1);
            }
            break;
        case VK_LEFT:
        case VK_RIGHT: {
            bool right = vk == VK_RIGHT;
            if (!right && open_.size() > 1) {
                close_popups_after(open_.size() - 1);
                break;
            }
            // Right first tries to open the selected item's submenu. Only when none opens does it
            // move along the bar.
            if (right && !open_.empty()) {
                std::size_t before = open_.size();
                open_selected_submenu(true);
                if (open_.size() > before) break;
            }
            if (popup_only_ || count == 0 || entry_ < 0) break;
            // Wraps around the bar: with 3 entries, Left from entry 0 gives (0 - 1 + 3) % 3 = 2,
            // and Right from the last entry reaches entry 0, the system entry when there is one.
            int next = (entry_ + (right ? 1 : -1) + count) % count;
            // The neighbour's popup opens only if a popup was open already.
            select_entry(next, !open_.empty(), true);
            break;
        }
        case VK_RETURN:
            if (open_.empty()) {
                if (entry_ < 0) break;
                const Entry& e = entries_[static_cast<std::size_t>(entry_)];
                if (e.popup) {
                    select_entry(entry_, true, true);
                } else {
                    Window* w = find_window(owner_);
                    Menu* bar = w ? find_menu(w->menu) : nullptr;
                    if (bar && bar->items[static_cast<std::size_t>(e.bar_index)].choosable()) {
                        chosen_ = true;
                        chosen_id_ = e.id;
                        done_ = true;
                    }
                }
            } else {
                // choose ignores a selection of -1, so Enter with nothing highlighted does
                // nothing.
                choose(open_.size() - 1, popup_selection(open_.back().window));
            }
            break;
        default:
            break;
    }
}

void MenuTracker::on_char(char c) {
    if (static_cast<unsigned char>(c) < 0x20) return;  // Enter, Escape: their keys did the work
    char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (open_.empty()) {
        if (popup_only_) return;
        // Space on the bar picks the system entry when there is one.
        int found = ch == ' ' && !entries_.empty() && entries_[0].system ? 0 : bar_mnemonic(ch);
        if (found < 0) {
            Window* w = find_window(owner_);
            int pos = ask_menu_char(c, w ? w->menu : HMENU{0}, false);
            // The answer is a bar position, mapped back to the entry with that bar_index.
            for (std::size_t i = 0; i < entries_.size() && pos >= 0; ++i)
                if (!entries_[i].system && entries_[i].bar_index == pos)
                    found = static_cast<int>(i);
            if (found < 0) return;
        }
        const Entry& e = entries_[static_cast<std::size_t>(found)];
        if (e.popup) {
            select_entry(found, true, true);
            return;
        }
        select_entry(found, false, false);
        Window* w = find_window(owner_);
        Menu* bar = w ? find_menu(w->menu) : nullptr;
        if (bar && bar->items[static_cast<std::size_t>(e.bar_index)].choosable()) {
            chosen_ = true;
            chosen_id_ = e.id;
            done_ = true;
        }
        return;
    }
    Menu* m = find_menu(open_.back().menu);
    int found = m ? item_mnemonic(*m, ch) : -1;
    if (found < 0) {
        found = ask_menu_char(c, open_.back().menu, open_.back().system);
        // Looked up again, because the window may have changed the menu during WM_MENUCHAR. An
        // answer out of range is ignored.
        m = find_menu(open_.empty() ? HMENU{0} : open_.back().menu);
        if (found < 0 || !m || static_cast<std::size_t>(found) >= m->items.size()) return;
    }
    // Highlights the item first so the window hears WM_MENUSELECT, then chooses it; a popup item
    // opens its submenu instead.
    select_item(open_.size() - 1, found);
    choose(open_.size() - 1, found);
}

void MenuTracker::on_mouse(const MSG& msg) {
    POINT pt = msg.pt;
    UINT m = msg.message;
    bool press = m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_NCLBUTTONDOWN ||
                 m == WM_NCRBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_NCLBUTTONDBLCLK;
    bool release =
        m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_NCLBUTTONUP || m == WM_NCRBUTTONUP;
    // The high bit of GetKeyState means the button is down now, which tells dragging apart from
    // hovering.
    bool button_down = (GetKeyState(VK_LBUTTON) & 0x8000) || (GetKeyState(VK_RBUTTON) & 0x8000);

    // Over an open popup, innermost first.
    for (std::size_t k = open_.size(); k-- > 0;) {
        if (!popup_contains(open_[k].window, pt)) continue;
        int item = popup_item_at(open_[k].window, pt);
        // The item that opened the next popup keeps it open.
        bool opener = k + 1 < open_.size() && item == popup_selection(open_[k].window);
        if (item >= 0 && !opener) select_item(k, item);
        // A release chooses the item under it; a popup item opens its submenu instead.
        if (release && item >= 0) choose(k, item);
        return;
    }
    // Over the bar.
    int e = popup_only_ ? -1 : entry_at(pt);
    if (e >= 0) {
        if (press) {
            // A press on the title whose popup the pointer has just opened by
            // passing over it keeps that popup: the person is switching to it.
            if (e == entry_ && !open_.empty() && opened_by_passing_) {
                opened_by_passing_ = false;
                return;
            }
            // A second press on the open entry ends the loop. On the system box it also chooses
            // Close when it comes within the double-click time of the press that began a mouse
            // session.
            if (e == entry_ && !open_.empty()) {
                if (entries_[static_cast<std::size_t>(e)].system && by_mouse_ &&
                    msg.time - pressed_at_ <= GetDoubleClickTime())
                    choose_close();
                done_ = true;
                return;
            }
            select_entry(e, true, false);
        } else if (release) {
            const Entry& en = entries_[static_cast<std::size_t>(e)];
            // A release on a plain item the press lit chooses it when choosable, and ends the loop
            // either way.
            if (en.popup == 0 && e == entry_) {
                Window* w = find_window(owner_);
                Menu* bar = w ? find_menu(w->menu) : nullptr;
                if (bar && bar->items[static_cast<std::size_t>(en.bar_index)].choosable()) {
                    chosen_ = true;
                    chosen_id_ = en.id;
                }
                done_ = true;
            }
        } else if (e != entry_ && (!open_.empty() || button_down)) {
            select_entry(e, true, false);
            opened_by_passing_ = !button_down;
        }
        return;
    }
    // Elsewhere: a press ends the menu; moving away unselects the innermost popup.
    if (press) {
        done_ = true;
        return;
    }
    // Moving away clears only the innermost popup's highlight. Outer selections stay, so their
    // submenus remain open.
    if (!open_.empty() && m == WM_MOUSEMOVE) select_item(open_.size() - 1, -1);
}

}  // namespace

// The low four bits of WM_SYSCOMMAND's wParam are cleared before comparing with SC_MOUSEMENU. A
// call made while a session runs is ignored.
void track_window_menu(HWND hwnd, WPARAM command, UINT key, POINT pt) {
    if (current_owner() != 0 || !find_window(hwnd)) return;
    MenuTracker t(hwnd);
    t.run_window(command & 0xFFF0, key, pt);
}

bool track_popup_menu(HMENU menu, UINT flags, POINT at, HWND owner) {
    if (current_owner() != 0 || !find_window(owner)) return false;
    MenuTracker t(owner);
    return t.run_popup(menu, flags, at);
}

HWND tracking_window() {
    return current_owner();
}

// Only ends the loop; finish still runs in the tracker's own call.
void cancel_menu_mode() {
    if (MenuTracker* t = current_tracker()) t->cancel();
}

}  // namespace user

using namespace user;

// nReserved and the rectangle are ignored. Answers TRUE whenever tracking started, whether or not
// an item was chosen.
BOOL TrackPopupMenu(HMENU hmenu, UINT fuFlags, int x, int y, int nReserved, HWND hwnd,
                    const RECT* lprc) {
    (void)nReserved;
    (void)lprc;
    return track_popup_menu(hmenu, fuFlags, POINT{x, y}, hwnd) ? TRUE : FALSE;
}
