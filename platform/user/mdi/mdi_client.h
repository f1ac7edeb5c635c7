// The MDI client: the "mdiclient" window that holds a frame's document
// windows (its children), keeps which one is active and whether it is
// maximized, lists them in the frame's window menu and arranges them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/user/instance_table.h"
#include "win/user.h"

namespace user::mdi {

struct ClientState : WindowInstance {
    HWND client = 0;
    HMENU window_menu = 0;
    UINT first_id = 0;
    HWND active = 0;
    bool maximized = false;      // the active child is maximized
    bool activating = false;     // an activation is under way
    std::vector<HWND> children;  // in creation order: their ids count from first_id
    std::string frame_title;     // the frame's own title, without a child's
    int listed = 0;              // window-menu entries added, separator included
    int next_cascade = 0;        // the next default position's step
    // The title windows of minimized children: (child, its title window).
    std::vector<std::pair<HWND, HWND>> icon_titles;
    // What a maximized child has put into the frame's menu bar: the child,
    // the bar, and the child's system menu shown there (all 0 when nothing).
    HWND bar_child = 0;
    HMENU bar_menu = 0;
    HMENU bar_system = 0;
};

// The state of an MDI client window (its instance, made on WM_NCCREATE), or
// nullptr for any other window. Code running for another window (the frame, a
// child) holds it with an InstanceHold while it may send messages.
ClientState* client_state(HWND client);
// The client window procedure.
LRESULT CALLBACK client_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Registers the "mdiclient" system class.
void register_client_class();

// Makes `child` the active child (the one losing activation hears
// WM_MDIACTIVATE first), raises it and gives it the focus when the frame is
// the active window. A maximized active child hands its state on.
void activate(ClientState& s, HWND child);
// When `focus` lies inside a child of an MDI client that is not its active
// child, makes that child the active one (the focus moving into a document
// window activates it, as a click does).
void activate_child_holding(HWND focus);
// The children in z-order (topmost first).
std::vector<HWND> z_order(const ClientState& s);
// Brings the window menu's list of children and the frame's title up to date.
void update_window_menu(ClientState& s);
void update_frame_title(ClientState& s);
// Puts the active maximized child's system menu box (at the left) and restore
// button (at the right edge) into the frame's menu bar, or takes them out
// when no child is maximized any more; redraws the bar when it changed.
void update_frame_bar(ClientState& s);
// Takes the items that `child` put into the frame's bar out again, if any.
void take_frame_bar_items(ClientState& s, HWND child);
// Installs the painter of those bar items.
void install_frame_bar_painter();
// Opens the active child's system menu as Alt+minus does: from the frame's
// bar when the child is maximized, else from the child's own system box.
// Answers false when there is no active child to open it for.
bool open_child_system_menu(ClientState& s);
// Gives a minimized child its icon title window (a child of the client that
// the child owns) below its icon, or takes it away when the child opens.
void update_icon_title(ClientState& s, HWND child);
// Registers the icon title class.
void register_icon_title_class();
// Arrangements.
void tile(ClientState& s);
void cascade(ClientState& s);
void arrange_icons(ClientState& s);

}  // namespace user::mdi
