#include "pad/time_date.h"

#include "pad/date_time_stamp.h"
#include "shell/app_state.h"

namespace {

constexpr int kStampBufferSize = 74;

}  // namespace

void InsertDateTimeStamp(HWND pad) {
    char stamp[kStampBufferSize];
    FormatDateTimeStamp(stamp);
    const HWND edit = GetWindowWord(pad, PAD_EDIT);
    // Compared in full width: a text of more than 32 KiB is over the limit too.
    const LONG total = static_cast<LONG>(GetWindowTextLength(edit)) + lstrlen(stamp);
    if (total > STAMP_TEXT_LIMIT) {
        MessageBeep(0);
        return;
    }
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(stamp));
}
