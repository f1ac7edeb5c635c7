// Numbers shared by KY's resource script (ky.rc) and its C++ code: command
// numbers, resource numbers, dialog control ids and string-table entries.
// Plain #defines so that the resource compiler reads them too.
#pragma once

// ---- Menu commands --------------------------------------------------------
#define IDM_NEW 1
#define IDM_OPEN 2
#define IDM_SAVE 3
#define IDM_SAVEAS 4
#define IDM_PRINT 5
#define IDM_PRINTSETUP 6
#define IDM_EXIT 7

#define IDM_UNDO 17
#define IDM_CUT 18
#define IDM_COPY 19
#define IDM_PASTE 20
#define IDM_DELETE 21
#define IDM_SELECTALL 22
#define IDM_WORDWRAP 23
#define IDM_TIMEDATE 24

#define IDM_FIND 33
#define IDM_FINDNEXT 34
#define IDM_FINDPREV 35

#define IDM_ACKNOWLEDGE 49
#define IDM_OUTPUTTOFILE 50
#define IDM_WARNONCLOSE 51

#define IDM_EXECUTE 65
#define IDM_START 66
#define IDM_USER 67

#define IDM_TILE 81
#define IDM_CASCADE 82
#define IDM_ARRANGE 83
#define IDM_CLOSEALL 84

#define IDM_HELPINDEX 97
#define IDM_HELPCOMMANDS 98
#define IDM_HELPKEYBOARD 99
#define IDM_HELPPROCEDURES 100
#define IDM_HELPUSING 101
#define IDM_ABOUT 102

// The first command number the MDI client gives the pads of the Window menu.
#define IDM_FIRSTCHILD 208

// ---- Resource numbers (names are tied to them by the name table) ----------
#define KY_MENU_NUMBER 1
#define KY_ACCELERATORS_NUMBER 1
#define KY_STAMP_NUMBER 1

#define DLG_ABOUT 1
#define DLG_ERROR 2
#define DLG_FIND 3
#define DLG_OPEN 4
#define DLG_OUTPUTSAVEAS 5
#define DLG_OUTPUTTOFILE 6
#define DLG_PRINTERPROGRESS 7
#define DLG_SAVEAS 8
#define DLG_USERIDENTIFY 9

// Types of the build stamps ("TEXT_DATE_STAMP", "TEXT_TIME_STAMP",
// "TEXT_VERSION" by name).
#define KY_TYPE_DATE_STAMP 28679
#define KY_TYPE_TIME_STAMP 28680
#define KY_TYPE_VERSION 28681

// ---- Dialog controls ------------------------------------------------------
// About box.
#define IDD_ABOUT_DATE 17
#define IDD_ABOUT_TIME 18
#define IDD_ABOUT_VERSION 19
// Error dialog.
#define IDD_ERROR_EXPECTED 49
#define IDD_ERROR_REPORT 50
// Find dialog.
#define IDD_FIND_CASE 65
#define IDD_FIND_TEXT 66
#define IDD_FIND_NEXT 67
#define IDD_FIND_PREVIOUS 68
// Open File dialog.
#define IDD_OPEN_DIRECTORIES 97
#define IDD_OPEN_NAME 98
#define IDD_OPEN_FILES 99
#define IDD_OPEN_PATH 100
// Save Derived Table dialog.
#define IDD_OUTPUTSAVEAS_NAME 113
#define IDD_OUTPUTSAVEAS_DIRECTORIES 114
#define IDD_OUTPUTSAVEAS_PATH 115
// Output To File dialog.
#define IDD_OUTPUTTOFILE_NAME 129
#define IDD_OUTPUTTOFILE_DIRECTORIES 130
#define IDD_OUTPUTTOFILE_PATH 131
#define IDD_OUTPUTTOFILE_SCREEN 132
#define IDD_OUTPUTTOFILE_APPEND 133
#define IDD_OUTPUTTOFILE_OVERWRITE 134
// Print progress dialog.
#define IDD_PRINT_DEVICE 145
#define IDD_PRINT_TITLE 146
#define IDD_PRINT_PAGES 147
// Save File dialog.
#define IDD_SAVEAS_NAME 161
#define IDD_SAVEAS_DIRECTORIES 162
#define IDD_SAVEAS_PATH 163
// Database User dialog.
#define IDD_USER_ID 193
#define IDD_USER_PASSWORD 194

// ---- String table ---------------------------------------------------------
#define IDS_NOTFOUNDCREATE 2
#define IDS_TEXTNOTFOUND 3
#define IDS_CANTOPEN 4
#define IDS_CANTREAD 5
#define IDS_FILEERROR_NONE 8
#define IDS_FILEERROR_EACCES 9
#define IDS_FILEERROR_EEXIST 10
#define IDS_FILEERROR_EINVAL 11
#define IDS_FILEERROR_EMFILE 12
#define IDS_FILEERROR_ENOENT 13
#define IDS_FILEERROR_OTHER 14
#define IDS_TOOLARGE 15
#define IDS_BADFILENAME 16
#define IDS_DBANOTAVAILABLE 18
#define IDS_PRINTDEVICE 20
#define IDS_CANTPRINT 21
#define IDS_PRINTING 22
#define IDS_PRINTJOB 23
#define IDS_PRINTPAGES 24
#define IDS_CAPTION 25
#define IDS_ERRORREPORT 26
#define IDS_TRANSACTIONCOMPLETE 27
#define IDS_RECORDSPROCESSED 28
#define IDS_REPLACE 30
#define IDS_SAVECHANGES 31
#define IDS_VERSIONMISMATCH 33
