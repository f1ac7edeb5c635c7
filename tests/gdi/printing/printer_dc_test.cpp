// Printer DCs through the test driver TEST.DRV (beside this program): making
// them and the drivers refused, capabilities and text metrics from the
// driver, the document escapes, the abort procedure, failures and DeleteDC in
// the middle of a document. TEST.DRV logs every call it gets to the file
// named by its port; its settings come from WIN.INI's section of the device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/dos_sandbox.h"
#include "windows.h"

namespace {

// Device name used both as the WIN.INI section the test driver reads its settings from and as the
// device passed to CreateDC, so set() and printer() must agree on it.
constexpr const char* kDevice = "Printer A";

// Fixture giving each test a sandbox, a log path inside it and the state read by the abort
// procedure.
class PrinterDc : public DosSandbox {
protected:
    void SetUp() override {
        DosSandbox::SetUp();
        log_ = root_ + "/print.log";
        // abort_proc reads these statics, and static inline members outlive each test, so a count
        // or answer left over from an earlier test would change when the next job aborts.
        abort_calls = 0;
        abort_answer_after = -1;
        delete_in_abort = false;
    }

    // Sets a key of the test driver's settings (WIN.INI, the device's section).
    void set(const char* key, const char* value) { WriteProfileString(kDevice, key, value); }

    // Passes the log path as the port, so everything the driver reports lands in log_; answers 0
    // when the driver refuses.
    HDC printer() { return CreateDC("TEST", kDevice, log_.c_str(), nullptr); }

    // Rereads the whole file on each call, so the result holds every DC and IC opened so far in
    // this test, in order; a file that does not exist yields an empty vector.
    std::vector<std::string> log() const {
        std::vector<std::string> lines;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The log without its first line (the open) and the fonts measured.
    std::vector<std::string> calls() const {
        std::vector<std::string> lines;
        for (const std::string& line : log()) {
            // rfind at position 0 only tests the prefix, so "font " lines are removed wherever
            // they occur.
            if (line.rfind("font ", 0) != 0) lines.push_back(line);
        }
        // Only the first remaining line is dropped, so the open of a later DC or IC stays in the
        // result.
        if (!lines.empty()) lines.erase(lines.begin());
        return lines;
    }
    std::vector<std::string> fonts() const {
        std::vector<std::string> lines;
        for (const std::string& line : log()) {
            if (line.rfind("font ", 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    // STARTDOC takes the title's length and text; the result is positive on success and SP_ERROR
    // when no document can start.
    static int start(HDC dc, const char* name = "Doc") {
        return Escape(dc, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr);
    }

    // The abort procedure of the tests: counts its calls; answers FALSE from
    // call `abort_answer_after` + 1 on (never when negative); may delete the DC.
    static BOOL CALLBACK abort_proc(HDC dc, int) {
        ++abort_calls;
        if (delete_in_abort) DeleteDC(dc);
        // Example: with abort_answer_after 1, call 1 returns TRUE (1 <= 1) and call 2 returns
        // FALSE (2 > 1).
        return abort_answer_after < 0 || abort_calls <= abort_answer_after;
    }
    static void set_abort_proc(HDC dc) {
        // The callback's address travels in the input pointer of SETABORTPROC; an ASSERT in a void
        // helper only returns from the helper, so the calling test goes on after a failure here.
        ASSERT_GT(Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&abort_proc), nullptr), 0);
    }

    static inline int abort_calls = 0;
    static inline int abort_answer_after = -1;
    static inline bool delete_in_abort = false;
    std::string log_;
};

TEST_F(PrinterDc, DriversThatCannotServeGiveNoDc) {
    // These sections belong to other device names, so kDevice's settings are untouched; FailOpen
    // makes the driver refuse to open and a zero PageWidth gives a device without a page.
    WriteProfileString("Failing", "FailOpen", "1");
    WriteProfileString("No Page", "PageWidth", "0");
    const struct {
        const char* driver;
        const char* device;
        const char* why;
    } cases[] = {
        {"NOSUCH", kDevice, "no such driver file"},
        {"NOENTRY", kDevice, "a module without the driver entry"},
        {"OTHERVER", kDevice, "a driver of another interface version"},
        {"TEST", "Failing", "the device does not open"},
        {"TEST", "No Page", "a device without a page"},
        {"../TEST", kDevice, "a driver name with a folder"},
        {"", kDevice, "an empty driver name"},
        {nullptr, kDevice, "no driver name"},
    };
    // Both calls run for each case so a refusal in one path cannot hide a DC handed out by the
    // other; the why text names the failing case.
    for (const auto& c : cases) {
        EXPECT_EQ(CreateDC(c.driver, c.device, log_.c_str(), nullptr), 0) << c.why;
        EXPECT_EQ(CreateIC(c.driver, c.device, log_.c_str(), nullptr), 0) << c.why;
    }
    // Nothing stays loaded after a refusal.
    EXPECT_EQ(GetModuleHandle("TEST"), 0);
    // Checked after all cases, so a module left loaded by any one of them fails these.
    EXPECT_EQ(GetModuleHandle("NOENTRY"), 0);
    EXPECT_EQ(GetModuleHandle("OTHERVER"), 0);
}

TEST_F(PrinterDc, CapabilitiesComeFromTheDriverAndTheModuleLivesWithTheDc) {
    set("PageWidth", "1000");
    set("PageHeight", "600");
    set("Resolution", "200");
    HDC dc = printer();
    ASSERT_NE(dc, 0);
    EXPECT_NE(GetModuleHandle("TEST"), 0);
    // HORZSIZE and VERTSIZE are in millimetres: 1000 / 200 = 5 in = 127 mm, 600 / 200 = 3 in =
    // 76.2, read as 76.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1000);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 600);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 200);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 200);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 127);  // 5 inches
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 76);   // 3 inches
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS), RC_BANDING);
    POINT size{}, offset{};
    EXPECT_GT(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
    EXPECT_GT(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
    // The physical page is 100 larger each way than HORZRES and VERTRES, and the printable area
    // starts 50 in from the left and the top.
    EXPECT_EQ(size.x, 1100);
    EXPECT_EQ(size.y, 700);
    EXPECT_EQ(offset.x, 50);
    EXPECT_EQ(offset.y, 50);
    RECT box{};
    // The clip box of a fresh printer DC covers the whole printable area, 1000 by 600.
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, 1000);
    EXPECT_EQ(box.bottom, 600);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(GetModuleHandle("TEST"), 0) << "DeleteDC frees the driver";
    // Only the open and the close are logged: reading capabilities, page size and offset sends
    // nothing the driver records.
    EXPECT_EQ(log(),
              (std::vector<std::string>{"open device=Printer A port=" + log_ +
                                            " devmode=0 info=0 orientation=1 size=1000x600 dpi=200",
                                        "close"}));
}

TEST_F(PrinterDc, ADeviceModeReachesTheDriver) {
    set("PageHeight", "600");
    set("PageWidth", "400");
    // LoadLibrary takes its own reference to TEST.DRV, dropped by FreeLibrary at the end, so the
    // module stays loaded between the two DCs.
    auto ext =
        reinterpret_cast<LPFNDEVMODE>(GetProcAddress(LoadLibrary("TEST.DRV"), "EXTDEVICEMODE"));
    ASSERT_NE(ext, nullptr);
    HINSTANCE driver = GetModuleHandle("TEST");
    // Mode 0 with no output buffer asks only for the size; it exceeds sizeof(DEVMODE), so the
    // buffer must be sized from this answer, not from the structure.
    int size = ext(0, driver, nullptr, const_cast<LPSTR>(kDevice), nullptr, nullptr, nullptr, 0);
    ASSERT_GT(size, static_cast<int>(sizeof(DEVMODE)));
    std::vector<char> bytes(static_cast<std::size_t>(size));
    auto* dm = reinterpret_cast<DEVMODE*>(bytes.data());
    ASSERT_EQ(ext(0, driver, dm, const_cast<LPSTR>(kDevice), nullptr, nullptr, nullptr, DM_COPY),
              IDOK);
    EXPECT_STREQ(dm->dmDeviceName, kDevice);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_PORTRAIT);
    // Landscape on a 400 by 600 portrait page swaps the sides: HORZRES 600, VERTRES 400.
    dm->dmOrientation = DMORIENT_LANDSCAPE;

    HDC dc = CreateDC("TEST", kDevice, log_.c_str(), dm);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 600);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 400);
    DeleteDC(dc);
    // One for another device is the driver's to ignore.
    std::strcpy(dm->dmDeviceName, "Printer B");
    dc = CreateDC("TEST", kDevice, log_.c_str(), dm);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 400);
    DeleteDC(dc);
    FreeLibrary(driver);
    std::vector<std::string> lines = log();
    // Two DCs, each logging an open and a close, make 4 lines; lines[0] and lines[2] are the
    // opens, and only the first shows devmode=1.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("devmode=1 info=0 orientation=2 size=600x400"), std::string::npos);
    EXPECT_NE(lines[2].find("devmode=0 info=0 orientation=1 size=400x600"), std::string::npos);
}

TEST_F(PrinterDc, ExtDeviceModeModesCopyMergeAndOnlyUpdateWrites) {
    HINSTANCE driver = LoadLibrary("TEST.DRV");
    auto ext = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(driver, "EXTDEVICEMODE"));
    ASSERT_NE(ext, nullptr);
    EXPECT_NE(GetProcAddress(driver, "DEVICEMODE"), nullptr);
    LPSTR device = const_cast<LPSTR>(kDevice);
    // Size query as above; in and out are the same size so either holds the driver's full device
    // mode.
    std::vector<char> in(static_cast<std::size_t>(ext(0, driver, 0, device, 0, 0, 0, 0)));
    std::vector<char> out(in.size());
    auto* dm_in = reinterpret_cast<DEVMODE*>(in.data());
    auto* dm_out = reinterpret_cast<DEVMODE*>(out.data());
    ASSERT_EQ(ext(0, driver, dm_in, device, 0, 0, 0, DM_COPY), IDOK);
    dm_in->dmOrientation = DMORIENT_LANDSCAPE;

    // DM_MODIFY | DM_COPY merges dm_in over the defaults and copies the result out, leaving
    // WIN.INI as it was.
    ASSERT_EQ(ext(0, driver, dm_out, device, 0, dm_in, 0, DM_MODIFY | DM_COPY), IDOK);
    EXPECT_EQ(dm_out->dmOrientation, DMORIENT_LANDSCAPE) << "DM_MODIFY merges the input";
    EXPECT_EQ(GetProfileInt(kDevice, "Orientation", 0), 0u) << "only DM_UPDATE writes";
    // Without DM_MODIFY the driver ignores dm_in and copies the stored defaults, still portrait.
    ASSERT_EQ(ext(0, driver, dm_out, device, 0, dm_in, 0, DM_COPY), IDOK);
    EXPECT_EQ(dm_out->dmOrientation, DMORIENT_PORTRAIT) << "without DM_MODIFY the input is unread";

    // DM_UPDATE with no output buffer stores the merged landscape as the device's Orientation key,
    // which the next plain DM_COPY returns.
    ASSERT_EQ(ext(0, driver, nullptr, device, 0, dm_in, 0, DM_MODIFY | DM_UPDATE), IDOK);
    EXPECT_EQ(GetProfileInt(kDevice, "Orientation", 0), UINT{DMORIENT_LANDSCAPE});
    ASSERT_EQ(ext(0, driver, dm_out, device, 0, 0, 0, DM_COPY), IDOK);
    EXPECT_EQ(dm_out->dmOrientation, DMORIENT_LANDSCAPE) << "the new defaults";
    FreeLibrary(driver);
}

TEST_F(PrinterDc, TextIsMeasuredByTheDriverAtItsResolution) {
    HDC dc = printer();
    ASSERT_NE(dc, 0);
    // The default font: 12 points at 300 dpi, a 50-unit cell in TEST.DRV.
    SIZE cc{};
    // "CC" is two cells of 25 across; the height is the whole 50-unit cell.
    ASSERT_TRUE(GetTextExtentPoint(dc, "CC", 2, &cc));
    EXPECT_EQ(cc.cx, 50);
    EXPECT_EQ(cc.cy, 50);
    // GetTextExtent packs the width into the low word and the height into the high word.
    EXPECT_EQ(GetTextExtent(dc, "CC", 2), static_cast<DWORD>(MAKELONG(50, 50)));
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 50);
    // An ascent of 40 leaves a descent of 10 in the 50-unit cell.
    EXPECT_EQ(tm.tmAscent, 40);
    // A font of the program's, in device units: em 40, cell 48, 24 across.
    HFONT font = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier");
    HGDIOBJ old = SelectObject(dc, font);
    // Three characters at 24 each make 72 across; the height is the 48-unit cell.
    EXPECT_EQ(GetTextExtent(dc, "abc", 3), static_cast<DWORD>(MAKELONG(72, 48)));
    int stops[] = {100};
    // 'a' ends at 24, the tab jumps to the stop at 100, and 'b' adds 24: 124.
    EXPECT_EQ(GetTabbedTextExtent(dc, "a\tb", 3, 1, stops), static_cast<DWORD>(MAKELONG(124, 48)));
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    // What the driver was told: the screen's face, file and em at this size
    // (the system font's 50-unit cell is a 43-unit em, narrowed to 82 %).
    EXPECT_EQ(fonts(), (std::vector<std::string>{
                           "font \"System\" DejaVuSans-Bold.ttf height=50 em64=2752 xem64=2257",
                           "font \"Courier\" DejaVuSansMono.ttf height=-40 em64=2560 xem64=2560"}));

    // An information context measures the same.
    HDC ic = CreateIC("TEST", kDevice, log_.c_str(), nullptr);
    ASSERT_NE(ic, 0);
    EXPECT_EQ(GetTextExtent(ic, "CC", 2), static_cast<DWORD>(MAKELONG(50, 50)));
    DeleteDC(ic);
}

TEST_F(PrinterDc, ADocumentReachesTheDriverInDeviceUnitsAndClipped) {
    set("PageHeight", "600");
    set("PageWidth", "500");
    HDC dc = printer();
    ASSERT_NE(dc, 0);
    // Text before STARTDOC produces no log line.
    TextOut(dc, 0, 0, "before", 6);  // no document yet: dropped
    // The whole title reaches the driver, spaces and all.
    ASSERT_GT(start(dc, "Ky - a title that goes on"), 0);
    TextOut(dc, 0, 0, "first", 5);
    // A 50-unit cell at 550 ends exactly at the 600-unit page bottom and is kept; at 600 the text
    // lies wholly below the page and is dropped.
    TextOut(dc, 0, 550, "last \"fits\"", 11);
    TextOut(dc, 0, 600, "off the page", 12);
    SetViewportOrg(dc, 10, 20);
    MoveTo(dc, 0, 0);
    LineTo(dc, 100, 0);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 0, 0, 30, 40);
    ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    // The origin is put back by hand after the page end, so the expected coordinates on page 2 do
    // not depend on NEWFRAME resetting it.
    SetViewportOrg(dc, 0, 0);
    // With the clip at 100 by 100, text at y 200 lies outside and is not sent.
    IntersectClipRect(dc, 0, 0, 100, 100);
    TextOut(dc, 0, 200, "clipped away", 12);
    SetTextAlign(dc, TA_BASELINE | TA_RIGHT);
    // "ab" is 50 wide, so its right end at 90 puts its left at 40; the baseline at 90 minus the
    // 40-unit ascent puts its top at 50.
    TextOut(dc, 90, 90, "ab", 2);
    // ENDDOC also ends the page in progress, logged as endpage 2 before enddoc.
    ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    TextOut(dc, 0, 0, "after", 5);  // document over: dropped
    DeleteDC(dc);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "startdoc \"Ky - a title that goes on\"",
                           "text 0 0 50 \"first\"",
                           "text 0 550 50 \"last \\\"fits\\\"\"",
                           "line 10 20 110 20 1 000000",
                           "rect 10 20 40 60 pen=1 brush=000000",
                           "endpage 1",
                           "text 40 50 50 \"ab\"",  // right end at 90, baseline (40 up) at 90
                           "endpage 2",
                           "enddoc pages=2",
                           "close",
                       }));
}

TEST_F(PrinterDc, DrawTextLaysOutLinesByTheDriversWidths) {
    HDC dc = printer();
    ASSERT_NE(dc, 0);
    ASSERT_GT(start(dc), 0);
    // Characters are 25 across: "aaa bbb" (175) does not fit in 150.
    RECT r{0, 0, 150, 600};
    // Each line is 50 high, so three lines give 150.
    EXPECT_EQ(DrawText(dc, "aaa bbb ccc", -1, &r, DT_WORDBREAK), 150);
    RECT centred{0, 200, 150, 300};
    // "ab" is 50 across, centred in 150: left = (150 - 50) / 2 = 50.
    DrawText(dc, "ab", 2, &centred, DT_CENTER | DT_SINGLELINE);
    RECT calc{0, 0, 1000, 0};
    // DT_CALCRECT draws nothing and sets right to the text's 4 × 25 = 100; no log line comes from
    // it.
    EXPECT_EQ(DrawText(dc, "abcd", 4, &calc, DT_CALCRECT | DT_SINGLELINE), 50);
    EXPECT_EQ(calc.right, 100);
    // ENDDOC with a page in progress logs endpage 1 itself.
    ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    EXPECT_EQ(calls(), (std::vector<std::string>{"startdoc \"Doc\"", "text 0 0 50 \"aaa\"",
                                                 "text 0 50 50 \"bbb\"", "text 0 100 50 \"ccc\"",
                                                 "text 50 200 50 \"ab\"", "endpage 1",
                                                 "enddoc pages=1", "close"}));
}

TEST_F(PrinterDc, EscapesOutOfOrderAndOnAnInformationContextFail) {
    HDC dc = printer();
    ASSERT_NE(dc, 0);
    int number = 0;
    // QUERYESCSUPPORT reads the escape number through its input pointer, so the lambda stores it
    // in number first; the answer is 1 when supported and 0 when not.
    auto query = [&](HDC on, int escape) {
        number = escape;
        return Escape(on, QUERYESCSUPPORT, sizeof number, reinterpret_cast<LPCSTR>(&number),
                      nullptr);
    };
    for (int supported : {QUERYESCSUPPORT, SETABORTPROC, STARTDOC, NEWFRAME, ENDDOC, ABORTDOC,
                          GETPHYSPAGESIZE, GETPRINTINGOFFSET, SETCOPYCOUNT}) {
        EXPECT_EQ(query(dc, supported), 1) << supported;
    }
    // NEXTBAND is not supported, although RASTERCAPS reports RC_BANDING.
    EXPECT_EQ(query(dc, NEXTBAND), 0);
    EXPECT_EQ(Escape(dc, NEXTBAND, 0, nullptr, nullptr), 0) << "unknown: not implemented";
    // Page and document escapes before STARTDOC fail with SP_ERROR and leave no log line.
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
    EXPECT_EQ(Escape(dc, ABORTDOC, 0, nullptr, nullptr), SP_ERROR);
    ASSERT_GT(start(dc), 0);
    // The second STARTDOC fails and adds no startdoc line.
    EXPECT_EQ(start(dc), SP_ERROR) << "one document at a time";
    int copies = 3;
    // SETCOPYCOUNT is taken inside the document and logged as copies 3.
    EXPECT_GT(Escape(dc, SETCOPYCOUNT, sizeof copies, reinterpret_cast<LPCSTR>(&copies), nullptr),
              0);
    EXPECT_GT(Escape(dc, ABORTDOC, 0, nullptr, nullptr), 0);
    // After ABORTDOC the document is over, so NEWFRAME fails again.
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);
    DeleteDC(dc);

    // The IC opens the driver with info=1 and answers queries, but refuses STARTDOC, NEWFRAME and
    // SETABORTPROC.
    HDC ic = CreateIC("TEST", kDevice, log_.c_str(), nullptr);
    ASSERT_NE(ic, 0);
    EXPECT_EQ(query(ic, STARTDOC), 1);
    EXPECT_EQ(start(ic), SP_ERROR);
    EXPECT_EQ(Escape(ic, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);
    EXPECT_EQ(Escape(ic, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&abort_proc), nullptr),
              SP_ERROR);
    POINT size{};
    // No settings were written in this test, so the page here is the driver's default, 2400 by
    // 3000 at 300 dpi.
    EXPECT_GT(Escape(ic, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
    EXPECT_GT(size.y, 0);
    DeleteDC(ic);

    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // A display DC answers 0 to STARTDOC, not SP_ERROR.
    EXPECT_EQ(Escape(screen, STARTDOC, 3, "Doc", nullptr), 0);
    DeleteDC(screen);
    // calls() drops only the DC's open, so the IC's open line stands between the two closes.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"startdoc \"Doc\"", "copies 3", "abortdoc", "close",
                                        "open device=Printer A port=" + log_ +
                                            " devmode=0 info=1 orientation=1 "
                                            "size=2400x3000 dpi=300",
                                        "close"}));
}

TEST_F(PrinterDc, TheAbortProcedureRunsAroundEveryPageAndWhileSpooling) {
    set("SpoolCalls", "2");
    HDC dc = printer();
    ASSERT_NE(dc, 0);
    set_abort_proc(dc);
    ASSERT_GT(start(dc), 0);
    for (int page = 0; page < 3; ++page) {
        TextOut(dc, 0, 0, "x", 1);
        ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    }
    // Before and after each page's end, and twice while it spools.
    EXPECT_EQ(abort_calls, 3 * 4);
    ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);

    // A page that takes its time asks all along.
    set("SpoolTime", "200");
    // SpoolCalls written in the first part stays in WIN.INI, so this DC runs with both settings.
    dc = printer();
    ASSERT_NE(dc, 0);
    set_abort_proc(dc);
    ASSERT_GT(start(dc), 0);
    // Reset after STARTDOC so that only this NEWFRAME's calls are counted.
    abort_calls = 0;
    ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GE(abort_calls, 2 + 2) << "more than the one call of a quick page";
    // Without ENDDOC, DeleteDC aborts the open document.
    DeleteDC(dc);
}

TEST_F(PrinterDc, AnAbortProcedureAnsweringFalseAbortsTheJob) {
    // Call 1 is before the first page's end, 2 while it spools, 3 after it.
    const struct {
        int answer_after;
        const char* page_end;
    } cases[] = {
        {0, nullptr},
        {1, "endpage 1 stopped"},
        {2, "endpage 1"},
    };
    for (const auto& c : cases) {
        // Removing the log gives each case a fresh file, so calls() sees only this case's lines.
        std::remove(log_.c_str());
        abort_calls = 0;
        // 0 refuses call 1, so the page never ends; 1 refuses the spooling call, leaving the page
        // stopped; 2 lets the page finish and refuses call 3.
        abort_answer_after = c.answer_after;
        HDC dc = printer();
        ASSERT_NE(dc, 0);
        set_abort_proc(dc);
        ASSERT_GT(start(dc), 0);
        TextOut(dc, 0, 0, "x", 1);
        // Once the abort procedure answers FALSE, NEWFRAME returns SP_APPABORT and the driver gets
        // abortdoc.
        EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT) << c.answer_after;
        // After the abort this text is not sent, and the page and document escapes below fail.
        TextOut(dc, 0, 0, "dropped", 7);
        EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);
        EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
        DeleteDC(dc);
        std::vector<std::string> expected = {"startdoc \"Doc\"", "text 0 0 50 \"x\""};
        if (c.page_end) expected.push_back(c.page_end);
        // Every case ends with the abort and the close, whether or not a page end was logged.
        expected.insert(expected.end(), {"abortdoc", "close"});
        EXPECT_EQ(calls(), expected) << c.answer_after;
    }
}

TEST_F(PrinterDc, AFailedPageAbortsTheDocumentWithTheDriversCode) {
    set("FailPage", "2");
    HDC dc = printer();
    ASSERT_NE(dc, 0);
    ASSERT_GT(start(dc), 0);
    ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    // Page 2 fails in the driver with -4, which NEWFRAME passes back as SP_OUTOFDISK, and the
    // document is aborted at once.
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_OUTOFDISK);
    EXPECT_EQ(Escape(dc, ABORTDOC, 0, nullptr, nullptr), SP_ERROR) << "already aborted";
    DeleteDC(dc);
    EXPECT_EQ(calls(), (std::vector<std::string>{"startdoc \"Doc\"", "endpage 1",
                                                 "endpage 2 failed -4", "abortdoc", "close"}));
}

TEST_F(PrinterDc, DeletingTheDcAbortsAnOpenDocument) {
    HDC dc = printer();
    ASSERT_NE(dc, 0);
    ASSERT_GT(start(dc), 0);
    TextOut(dc, 0, 0, "x", 1);
    // DeleteDC succeeds, sending abortdoc before the close; the drawn page gets no endpage.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(calls(), (std::vector<std::string>{"startdoc \"Doc\"", "text 0 0 50 \"x\"",
                                                 "abortdoc", "close"}));
    // The driver module is released by the same delete.
    EXPECT_EQ(GetModuleHandle("TEST"), 0);
}

TEST_F(PrinterDc, DeletingTheDcFromTheAbortProcedureEndsTheJobSafely) {
    HDC dc = printer();
    ASSERT_NE(dc, 0);
    set_abort_proc(dc);
    ASSERT_GT(start(dc), 0);
    // Set after STARTDOC, so the deletion happens in the first abort call, inside NEWFRAME.
    delete_in_abort = true;
    // abort_answer_after is still -1, so the procedure answers TRUE; SP_APPABORT comes from the DC
    // being gone when it returns.
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
    // Nothing asks the abort procedure again once the DC is deleted.
    EXPECT_EQ(abort_calls, 1);
    EXPECT_FALSE(DeleteDC(dc)) << "already gone";
    // Escape on the handle of a deleted DC answers 0.
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0) << "no such DC";
    EXPECT_EQ(calls(), (std::vector<std::string>{"startdoc \"Doc\"", "abortdoc", "close"}));
    EXPECT_EQ(GetModuleHandle("TEST"), 0);
}

TEST_F(PrinterDc, AProgramEndingInTheMiddleOfADocumentAbortsIt) {
    // EXPECT_EXIT runs the block in a child process and expects exit code 0; the document is still
    // open when the child exits, and a refused printer() exits with 1.
    EXPECT_EXIT(
        {
            HDC dc = printer();
            if (dc && start(dc) > 0) TextOut(dc, 0, 0, "x", 1);
            std::exit(dc ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The log is read in the parent after the child has ended, so it holds what the child's ending
    // sent to the driver.
    std::vector<std::string> lines = calls();
    ASSERT_GE(lines.size(), 3u);
    lines.resize(3);  // the device may also be closed, depending on the order of the ending
    EXPECT_EQ(lines,
              (std::vector<std::string>{"startdoc \"Doc\"", "text 0 0 50 \"x\"", "abortdoc"}));
}

}  // namespace
