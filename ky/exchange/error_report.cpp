#include "exchange/error_report.h"

#include "exchange/exchange_file.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

constexpr int kStringSize = 257;
constexpr int kReportSize = 1024;  // what one wsprintf can make

// True when `pad` is still one of this program's pads with an edit control.
bool is_own_pad(HWND pad) {
    if (pad == 0 || !IsWindow(pad)) return false;
    char name[16];
    if (GetClassName(pad, name, sizeof name) == 0 || lstrcmpi(name, PAD_CLASS_NAME) != 0)
        return false;
    if (GetParent(pad) != App().hwndClient) return false;
    const HWND edit = GetWindowWord(pad, PAD_EDIT);
    return edit != 0 && IsWindow(edit);
}

// Reads `bytes` bytes of the first record of `type` into `out` (zero-filled
// first); false when the record is absent or shorter than that.
bool read_record(HFILE file, WORD type, void* out, UINT bytes) {
    BYTE* p = static_cast<BYTE*>(out);
    for (UINT i = 0; i < bytes; ++i)
        p[i] = 0;
    if (FindRecord(file, type) < static_cast<LONG>(bytes)) return false;
    _lread(file, out, bytes);
    return true;
}

// Marks the span of the error in the pad's text (see ComposeErrorReport).
void mark_error(HWND pad, DWORD start, DWORD length) {
    const HWND edit = GetWindowWord(pad, PAD_EDIT);
    const DWORD text_length = static_cast<DWORD>(GetWindowTextLength(edit));
    if (start > text_length) start = text_length;
    DWORD end = start + length;
    if (end > text_length) end = text_length;
    // Selecting scrolls the caret (the span's end) into view; the text itself
    // is not touched, so a full pad cannot lose a character here.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
}

}  // namespace

HLOCAL ComposeErrorReport(HWND pad, HFILE file) {
    AppState& app = App();
    const HGLOBAL error_text = ReadRecordData(file, FindRecord(file, RecErrorText));
    const HGLOBAL error_source = ReadRecordData(file, FindRecord(file, RecErrorSource));
    WORD line = 0;
    read_record(file, RecErrorLine, &line, sizeof line);
    const char* text = error_text != 0 ? GlobalLock(error_text) : nullptr;
    const char* source = error_source != 0 ? GlobalLock(error_source) : nullptr;

    WORD span[3];
    if (read_record(file, RecErrorSpan, span, sizeof span) && is_own_pad(pad))
        mark_error(pad, span[1], span[2]);

    char format[kStringSize];
    LoadString(app.hInst, IDS_ERRORREPORT, format, sizeof format);
    const HLOCAL report = LocalAlloc(LPTR, kReportSize);
    if (char* out = report != 0 ? LocalLock(report) : nullptr) {
        wsprintf(out, format, text != nullptr ? text : "", static_cast<int>(line),
                 source != nullptr ? source : "");
        LocalUnlock(report);
    }
    if (error_text != 0) {
        GlobalUnlock(error_text);
        GlobalFree(error_text);
    }
    if (error_source != 0) {
        GlobalUnlock(error_source);
        GlobalFree(error_source);
    }
    return report;
}
