// The conversation between WinHelp (user layer) and the help viewer program
// (an extension of this platform; the period's API only has WinHelp).
//
// WinHelp finds the viewer's main window by its class, starts the program
// with WinExec when none runs, and sends it the registered message
// HELP_REQUEST_MESSAGE with wParam = the asking window and lParam = a global
// atom holding the request as text:
//
//     "<command, 4 hex digits> <data, 8 hex digits>\t<help file>\t<key>"
//
// The help file is a full DOS name (or, for HELP_HELPONHELP, the viewer's own
// help file's bare name); the key is HELP_KEY's or HELP_PARTIALKEY's text and
// empty otherwise. The atom passes to the viewer with the message, which
// deletes it. The viewer answers TRUE when it accepted the request (the file
// is readable and opened), FALSE otherwise; it tells the user why only after
// answering, so the asker never waits on a message box.
#pragma once

#include "win/types.h"

// The class of the viewer's main window.
#define HELP_VIEWER_CLASS "KyHelpViewer"
// The command line by which WinHelp starts the viewer.
#define HELP_VIEWER_PROGRAM "WINHELP"
// The registered message of a request.
#define HELP_REQUEST_MESSAGE "KyHelpRequest"
// The viewer's own help file (how to use help).
#define HELP_ON_HELP_FILE "WINHELP.HLP"
// How long WinHelp waits for a viewer it started to show its window.
#define HELP_VIEWER_START_MS 10000
