/*
 * Prints one topic on the default printer. print_topic opens a DC for the printer named in
 * WIN.INI, disables the frame and shows a modeless Printing box. print_pages then lays the topic
 * out at the printer's resolution, cuts it into pages and sends them through the STARTDOC,
 * NEWFRAME and ENDDOC escapes. While the printer works, PrintAbortProc pumps messages so that the
 * box's Cancel can set g_cancelled, which ends the job through the abort procedure's answer.
 * g_printing and g_cancelled are shared by these functions and keep to one job at a time.
 */
#include "topic_print.h"

#include <algorithm>
#include <string>

#include "default_printer.h"
#include "topic_fonts.h"
#include "topic_layout.h"
#include "topic_pages.h"
#include "win/print.h"
#include "winhelp_ids.h"

namespace winhelp {

namespace {

// The job's document name is the title cut to this many characters.
constexpr std::size_t kDocumentNameLength = 31;

HWND g_printing = 0;  // the Printing box while a job runs
// Set by Cancel, or by a WM_QUIT seen during the job. Cleared at the start of each job.
bool g_cancelled = false;

BOOL CALLBACK PrintingDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {
                g_cancelled = true;
                // Cancel greys itself after the first press. The job stops the next time the abort
                // procedure runs.
                EnableWindow(GetDlgItem(dlg, IDCANCEL), FALSE);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

// Keeps the viewer and the Printing box alive while the printer works.
BOOL CALLBACK PrintAbortProc(HDC, int) {
    MSG msg;
    // Stops pumping as soon as the job is cancelled and leaves any remaining messages queued.
    while (!g_cancelled && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The viewer is ending: stop the job and leave the quit for the main loop.
            g_cancelled = true;
            // PeekMessage removed the WM_QUIT, so it is posted again with the same exit code.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Messages for the Printing box go through IsDialogMessage so its keyboard handling works.
        // All others are dispatched as usual.
        if (!g_printing || !IsDialogMessage(g_printing, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Answering FALSE makes GDI abort the job.
    return !g_cancelled;
}

std::string reason_of(int code) {
    switch (code) {
        case SP_OUTOFDISK:
            return "There is not enough disk space.";
        case SP_OUTOFMEMORY:
            return "There is not enough memory.";
        default:
            return "The printer reported an error.";
    }
}

void tell_failure(HWND frame, const std::string& reason) {
    const std::string text = "Cannot print the topic.\n\n" + reason;
    // If the frame is already gone, the message box is shown with no owner.
    MessageBox(IsWindow(frame) ? frame : 0, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
}

void draw_page(HDC dc, TopicFonts& fonts, const Layout& layout, const std::vector<int>& tops,
               int page, POINT origin, HPEN underline) {
    // Subtracting the page's top moves that page's lines up to the page's top edge.
    const int top = tops[static_cast<std::size_t>(page)];
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ old_font = SelectObject(dc, fonts.font(TextStyle{}));
    HGDIOBJ old_pen = SelectObject(dc, underline);
    for (const Bullet& b : layout.bullets) {
        // Each bullet and piece is checked against every page, and page_of decides from its y
        // which page draws it.
        if (page_of(tops, b.y) != page) continue;
        SelectObject(dc, fonts.font(TextStyle{}));
        TextOut(dc, origin.x + b.x, origin.y + b.y - top, "\x95", 1);
    }
    for (const Piece& p : layout.pieces) {
        if (page_of(tops, p.y) != page) continue;
        SelectObject(dc, fonts.font(p.style));
        const int x = origin.x + p.x, y = origin.y + p.y - top;
        TextOut(dc, x, y, p.text.c_str(), static_cast<int>(p.text.size()));
        if (p.hotspot >= 0) {
            // Jumps and pop-ups print as text, underlined.
            const std::string words = p.text.substr(0, p.text.find_last_not_of(' ') + 1);
            SIZE size{};
            GetTextExtentPoint(dc, words.c_str(), static_cast<int>(words.size()), &size);
            MoveTo(dc, x, y + p.height - 2);
            LineTo(dc, x + size.cx, y + p.height - 2);
        }
    }
    SelectObject(dc, old_pen);
    SelectObject(dc, old_font);
}

// Runs the job on an open printer DC; answers the failing escape's code,
// or a positive value.
int print_pages(HDC dc, const help::Topic& topic) {
    // The resolution is clamped to at least 1, so the scaling that follows never divides by zero.
    const int dpi_x = std::max(GetDeviceCaps(dc, LOGPIXELSX), 1);
    const int dpi_y = std::max(GetDeviceCaps(dc, LOGPIXELSY), 1);
    // Margins of three quarters of an inch.
    const POINT origin{dpi_x * 3 / 4, dpi_y * 3 / 4};
    const int width = GetDeviceCaps(dc, HORZRES) - 2 * origin.x;
    const int height = GetDeviceCaps(dc, VERTRES) - 2 * origin.y;
    if (width <= 0 || height <= 0) return SP_ERROR;

    // The fonts are sized for the vertical resolution and deleted when `fonts` goes out of scope.
    // The layout's margins are scaled by the horizontal resolution.
    TopicFonts fonts(dpi_y);
    DcMeasure measure(dc, fonts);
    const Layout layout = lay_out(topic, width, measure, true, dpi_x);
    const std::vector<int> tops = page_tops(layout, height);
    // The pen is one pixel wide per 96th of an inch, for example 3 at 300 dpi.
    HPEN underline = CreatePen(PS_SOLID, std::max(dpi_y / 96, 1), RGB(0, 0, 0));

    std::string name = topic.title.substr(0, kDocumentNameLength);
    if (name.empty()) name = "Help Topic";
    // The abort procedure is set before STARTDOC, so it is called throughout the job.
    Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&PrintAbortProc), nullptr);
    int result = Escape(dc, STARTDOC, static_cast<int>(name.size()), name.c_str(), nullptr);
    // Each page is drawn and then ended with NEWFRAME. A non-positive result, whether an error or
    // an abort, stops the loop.
    for (int page = 0; result > 0 && page < static_cast<int>(tops.size()); ++page) {
        draw_page(dc, fonts, layout, tops, page, origin, underline);
        result = Escape(dc, NEWFRAME, 0, nullptr, nullptr);
    }
    if (result > 0) {
        result = Escape(dc, ENDDOC, 0, nullptr, nullptr);
    } else {
        // ABORTDOC's answer is ignored, so the failing code from STARTDOC or NEWFRAME is the one
        // returned.
        Escape(dc, ABORTDOC, 0, nullptr, nullptr);  // SP_ERROR when already aborted
    }
    DeleteObject(underline);
    return result;
}

}  // namespace

void print_topic(HWND frame, const help::Topic& topic) {
    // A second print request that arrives through the abort procedure's message loop during a job
    // returns at once.
    if (g_printing) return;  // one job at a time
    const auto printer = default_printer();
    if (!printer) {
        tell_failure(frame, "No default printer is set up.");
        return;
    }
    HDC dc =
        CreateDC(printer->driver.c_str(), printer->device.c_str(), printer->port.c_str(), nullptr);
    if (!dc) {
        tell_failure(
            frame, "The printer " + printer->device + " on " + printer->port + " cannot be used.");
        return;
    }
    g_cancelled = false;
    // The frame is disabled so that the user cannot act on it while messages are pumped during the
    // job.
    EnableWindow(frame, FALSE);
    // If the box cannot be created, the job still runs, but without the box or its Cancel.
    g_printing = CreateDialog(GetWindowWord(frame, GWW_HINSTANCE), "HelpPrintingDlg", frame,
                              PrintingDlgProc);
    if (g_printing) {
        SetDlgItemText(g_printing, IDD_PRINTING_TOPIC, topic.title.c_str());
        ShowWindow(g_printing, SW_SHOW);
        UpdateWindow(g_printing);
    }
    // Returns only when the job ends. Messages keep flowing through PrintAbortProc until then.
    const int result = print_pages(dc, topic);
    // The frame first, so that it is active again when the box goes.
    EnableWindow(frame, TRUE);
    // Gone already when the viewer ended during the job (it owns the box).
    if (g_printing && IsWindow(g_printing)) DestroyWindow(g_printing);
    g_printing = 0;
    DeleteDC(dc);
    // A cancel or abort is not reported as a failure. Only other negative codes get a message.
    const bool stopped = g_cancelled || result == SP_APPABORT || result == SP_USERABORT;
    if (result < 0 && !stopped) tell_failure(frame, reason_of(result));
}

}  // namespace winhelp
