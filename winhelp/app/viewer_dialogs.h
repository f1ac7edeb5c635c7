// The viewer's dialogs: Search (keywords by prefix, their topics, Go To),
// History, Open, Bookmark Define; and the bookmarks kept in WINHELP.BMK in
// the Windows directory, one section per help file.
#pragma once

#include <string>

#include "windows.h"

namespace winhelp {

constexpr int kMaxBookmarks = 9;

void run_search_dialog(HWND frame, const std::string& prefix);
void run_history_dialog(HWND frame);
void run_open_dialog(HWND frame);
void run_bookmark_dialog(HWND frame);
void go_bookmark(HWND frame, int index);
void refresh_bookmark_menu(HWND frame);
void open_help_on_help(HWND frame);

}  // namespace winhelp

BOOL CALLBACK HELPSEARCHDLGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK HELPHISTORYDLGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK HELPNAMEDLGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
