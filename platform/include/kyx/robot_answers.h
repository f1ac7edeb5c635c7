// A program's own window answering the robot (an extension of this
// platform): the robot asks every window WM_ROBOTQUERY with the kind of
// question in wParam and an answer record in lParam. A window that shows
// more than its window text (a document, a list of its own) fills the answer
// through these calls and returns TRUE; for anything else it passes the
// message to DefWindowProc.
#pragma once

#include "win/types.h"

#pragma GCC visibility push(default)

#define WM_ROBOTQUERY 0x03FE
// wParam of WM_ROBOTQUERY: the text a person reads in the window (the robot's
// `text`), and the window's list of items with the selected one (`state`).
#define ROBOTQUERY_TEXT 1
#define ROBOTQUERY_ITEMS 7

// Sets the answer's text.
void RobotAnswerText(LPARAM lpAnswer, LPCSTR lpszText);
// Adds one item to the answer's list.
void RobotAnswerItem(LPARAM lpAnswer, LPCSTR lpszItem);
// Sets the answer's value (for ROBOTQUERY_ITEMS: the selected item, or -1).
void RobotAnswerValue(LPARAM lpAnswer, LONG lValue);

#pragma GCC visibility pop
