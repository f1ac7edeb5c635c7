// The topic area: one help topic, word-wrapped to the window's width, with
// its jumps (green, underlined) and pop-ups (green, dotted underline).
// Scrolls with the scroll bar, the keyboard and the wheel; Tab and Shift+Tab
// walk the hot spots, Enter or a click follows one, which the window tells
// its parent (or owner) with kFollowHotSpot. The robot reads the topic's
// title and text (`text`) and its hot spots (`state`).
#pragma once

#include <memory>
#include <string>

#include "help_file.h"
#include "windows.h"

namespace winhelp {

constexpr char kTopicClass[] = "KyHelpTopic";
// Sent to the parent (or owner): wParam the hot spot's kind (1 jump, 2
// pop-up), lParam a `const char*` to the target's context name.
constexpr UINT kFollowHotSpot = WM_USER + 1;
// Posted to the owner when a pop-up has closed.
constexpr UINT kPopupClosed = WM_USER + 2;

bool register_topic_class(HINSTANCE instance);
// Shows `topic` of `file` (kept alive by the window) from its top; `with_title`
// draws the title first (the pop-ups do without).
void show_topic(HWND hwnd, std::shared_ptr<const help::HelpFile> file, const help::Topic* topic,
                bool with_title);
const help::Topic* shown_topic(HWND hwnd);
// Where on the screen the hot spot followed last is (to place its pop-up).
RECT followed_hotspot();
// The height the topic needs at `width` (for sizing a pop-up).
int topic_height(HWND hwnd, int width);
// Copies the shown topic's text to the clipboard.
void copy_topic(HWND hwnd);

}  // namespace winhelp

LRESULT CALLBACK HELPTOPICWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
