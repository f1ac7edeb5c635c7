/*
 * Formats the acknowledgement of a successful query: the elapsed time as minutes, seconds and
 * hundredths, then one of two table strings filled with the row counts and that time.
 */
#include "exchange/acknowledgement_text.h"

#include "res/ky_ids.h"

namespace {

constexpr int kStringSize = 257;

}  // namespace

void FormatElapsedTime(LPSTR out, DWORD milliseconds) {
    const DWORD seconds = milliseconds / 1000;
    // For example 125,678 ms gives 125 seconds, so 2 minutes, 5 seconds and 67 hundredths: "
    // 2:05.67".
    const UINT minutes = static_cast<UINT>(seconds / 60);  // kept modulo 65,536
    wsprintf(out, "%4u:%02u.%02u", static_cast<int>(minutes), static_cast<int>(seconds % 60),
             static_cast<int>((milliseconds % 1000) / 10));
}

void FormatAcknowledgement(HINSTANCE instance, LPSTR out, const ROWCOUNTS* counts,
                           DWORD milliseconds, BOOL outputToFile) {
    char time[ACK_TEXT_SIZE];
    FormatElapsedTime(time, milliseconds);
    char format[kStringSize];
    const bool changed = counts->deleted != 0 || counts->inserted != 0 || counts->updated != 0;
    // Selected rows alone use the count string only when results go to the file; 10 rows selected
    // for the screen give the time-only string.
    if (changed || (counts->selected != 0 && outputToFile)) {
        LoadString(instance, IDS_RECORDSPROCESSED, format, sizeof format);
        wsprintf(out, format, counts->deleted, counts->inserted, counts->selected, counts->updated,
                 static_cast<LPCSTR>(time));
    } else {
        LoadString(instance, IDS_TRANSACTIONCOMPLETE, format, sizeof format);
        wsprintf(out, format, static_cast<LPCSTR>(time));
    }
}
