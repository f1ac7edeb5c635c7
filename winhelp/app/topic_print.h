// File > Print Topic: the topic shown, laid out like the topic area with the
// printer's fonts, printed on the default printer page by page, with a
// Printing box whose Cancel stops the job.
#pragma once

#include "help_model.h"
#include "windows.h"

namespace winhelp {

// Prints `topic`; the frame is disabled meanwhile. A failure is told in a
// message box, a job the person cancelled is not.
void print_topic(HWND frame, const help::Topic& topic);

}  // namespace winhelp
