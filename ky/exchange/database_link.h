// The database link: the six registered messages shared with the Database
// Administrator (DBA), the handle hwndDba by which KY knows it, finding and
// greeting it at start-up, its log-on and log-off, the readiness question,
// and starting it on command (Start) or by itself (AutoStart).
//
// The DBA's main window, its start command and the messages are those of
// dba_exchange.h; it is started as an icon that does not take the activation.
#pragma once

#include "windows.h"

// The frame's one-shot AutoStart timer, set when the frame window is created.
#define IDT_AUTOSTART 176
#define AUTOSTART_DELAY 2000

// Registers the six messages, in the order of DBA_MESSAGE_NAMES, into
// msgInitiate ... msgStatus.
void RegisterDbaMessages();

// The start-up search: hwndDba becomes the window of class DBA_CLASS and
// title DBA_TITLE (or none); a DBA found is posted TamorInitiate with hwndFrame.
void FindDba();

// For a message the frame window does not handle itself: TamorLogOff sets
// hwndDba to none, TamorLogOn sets it to wParam. Answers TRUE when the
// message was one of the two (the frame passes it on to DefFrameProc all
// the same).
BOOL DbaLinkMessage(UINT msg, WPARAM wParam);

// The readiness question: TRUE when hwndDba is set and the DBA answers
// TamorStatus (sent with hwndFrame) with a value other than 0. A DBA that has
// gone answers 0.
BOOL DbaReady();

// Start (command 66): starts a DBA, whether or not one is known, under the
// hourglass; a failed start shows string 18, "Database Administrator is not
// available", in a warning box owned by the frame.
void StartDba();

// AutoStart (the frame's WM_TIMER): starts a DBA, silently, when none is
// known and [TamorKy] AutoStart is not 0; then kills IDT_AUTOSTART.
void AutoStartDba();
