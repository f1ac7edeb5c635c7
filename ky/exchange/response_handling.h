// Handling the Database Administrator's answer to a query.
#pragma once

#include "windows.h"

// Handles the answer named by `atom` (the response file's path; the atom is
// deleted once read) for the query sent from `pad`: a file that does not
// begin with RecVersion 1 gets string 33; an answer without RecErrorText is a
// success (a beep, the acknowledgement when fAcknowledge is set, then the
// derived table, if any, to the output file or through DeliverResult); an
// error goes to a message box, or to the Error dialog when it names expected
// tokens. The response file is then closed and deleted, whatever the outcome,
// unless it is no exchange file at all (it does not begin with a RecVersion
// header): such a file is left where it is.
void ProcessResponse(HWND pad, ATOM atom);

// Shows the acknowledgement of the successful answer in `file` (row counts
// from RecCounts, time from RecElapsed; a missing record counts as zeros) in
// an information box owned by hwndFrame.
void ShowAcknowledgement(HFILE file);
