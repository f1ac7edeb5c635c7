// Numbers of the viewer's resources, menu commands and dialog controls.
#pragma once

#define WINHELP_MENU_NUMBER 1

#define IDM_OPEN 10
#define IDM_PRINTTOPIC 11
#define IDM_EXIT 12
#define IDM_COPY 20
#define IDM_BOOKMARKDEFINE 30
// First bookmark command; the next kMaxBookmarks ids, 31 to 39, all belong to bookmarks, so no
// other command may take them.
#define IDM_BOOKMARKFIRST 31
#define IDM_HELPONHELP 40
#define IDM_ALWAYSONTOP 41
#define IDM_ABOUT 42

// Button ids are also the buttons' child window ids and their WM_COMMAND ids.
#define IDB_CONTENTS 100
#define IDB_SEARCH 101
#define IDB_BACK 102
#define IDB_HISTORY 103
#define IDB_PREVIOUS 104
#define IDB_NEXT 105
#define IDW_TOPIC 110

#define DLG_SEARCH 200
#define DLG_HISTORY 201
#define DLG_BOOKMARK 202
#define DLG_OPENHELP 203

#define IDD_SEARCH_KEY 210
#define IDD_SEARCH_KEYWORDS 211
#define IDD_SEARCH_SHOW 212
#define IDD_SEARCH_TOPICS 213
#define IDD_SEARCH_GOTO 214
#define IDD_HISTORY_LIST 220
#define IDD_BOOKMARK_NAME 230
#define IDD_OPEN_NAME 240
