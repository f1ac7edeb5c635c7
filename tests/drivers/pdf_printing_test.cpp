// Printing to PDF.DRV through the GDI as a program prints: a printer DC,
// text and lines, NEWFRAME per page, ENDDOC; the PDF read back with
// poppler's tools. The printer's metrics are the screen's rules at 300 dots
// per inch, and a full disk fails the document without leaving a file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "disk_faults.h"
#include "poppler.h"
#include "support/dos_sandbox.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

class PdfPrinting : public DosSandbox {
protected:
    void SetUp() override {
        DosSandbox::SetUp();
        out_ = root_ + "/out";
        fs::create_directories(out_);
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out_))
            names.push_back(e.path().filename());
        return names;
    }

    static int escape(HDC dc, int number, const char* text = nullptr) {
        return Escape(dc, number, text ? static_cast<int>(std::strlen(text)) : 0, text, nullptr);
    }

    // Prints `lines` in Courier 12 points, as many to a page as fit; answers
    // the last escape's answer.
    static int print_lines(HDC dc, const std::vector<std::string>& lines) {
        LOGFONT lf{};
        lf.lfHeight = -50;  // 12 points at 300 per inch
        std::strcpy(lf.lfFaceName, "Courier");
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        int page_height = GetDeviceCaps(dc, VERTRES);
        int r = escape(dc, STARTDOC, "Pad 1");
        int y = 0;
        for (const std::string& line : lines) {
            if (r <= 0) break;
            if (y + tm.tmHeight > page_height) {
                r = escape(dc, NEWFRAME);
                y = 0;
            }
            TextOut(dc, 0, y, line.data(), static_cast<int>(line.size()));
            y += tm.tmHeight;
        }
        if (r > 0) r = escape(dc, NEWFRAME);
        if (r > 0) r = escape(dc, ENDDOC);
        SelectObject(dc, old);
        DeleteObject(font);
        return r;
    }

    std::string out_;
};

TEST_F(PdfPrinting, PadLinesBecomePagesOfText) {
    HDC dc = CreateDC("PDF", "PDF", out_.c_str(), nullptr);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2550);  // Letter
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3300);

    std::vector<std::string> lines;
    for (int i = 1; i <= 100; ++i)
        lines.push_back("line " + std::to_string(i) + " SELECT name FROM customers");
    EXPECT_EQ(print_lines(dc, lines), 1);
    DeleteDC(dc);

    ASSERT_EQ(files(), std::vector<std::string>{"Pad 1.pdf"});
    std::string pdf = out_ + "/Pad 1.pdf";
    auto info = print_test::pdf_info(pdf);
    // A 50-unit em makes a 58-unit cell (46 above the baseline, 12 below):
    // 56 lines fit on 3300.
    EXPECT_EQ(info["Pages"], "2");
    EXPECT_EQ(info["Title"], "Pad 1");
    std::string first = print_test::pdf_text(pdf, 1), second = print_test::pdf_text(pdf, 2);
    EXPECT_NE(first.find("line 56 SELECT name FROM customers"), std::string::npos) << first;
    EXPECT_EQ(first.find("line 57 "), std::string::npos);
    EXPECT_NE(second.find("line 57 SELECT"), std::string::npos) << second;
    EXPECT_NE(second.find("line 100 SELECT"), std::string::npos);
    EXPECT_NE(print_test::pdf_fonts(pdf).find("DejaVuSansMono"), std::string::npos);
}

TEST_F(PdfPrinting, TheDevModesPaperReachesThePage) {
    HINSTANCE driver = LoadLibrary("PDF.DRV");
    ASSERT_GE(driver, 32);
    auto ext = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(driver, "EXTDEVICEMODE"));
    ASSERT_NE(ext, nullptr);
    char device[] = "PDF", port[] = "FILE:";
    std::vector<char> buffer(ext(0, driver, nullptr, device, port, nullptr, nullptr, 0));
    auto* dm = reinterpret_cast<DEVMODE*>(buffer.data());
    ASSERT_EQ(ext(0, driver, dm, device, port, nullptr, nullptr, DM_COPY), IDOK);
    dm->dmPaperSize = DMPAPER_A4;
    dm->dmOrientation = DMORIENT_LANDSCAPE;

    HDC dc = CreateDC("PDF", "PDF", (out_ + "/a4.pdf").c_str(), dm);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 3508);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 2480);
    EXPECT_EQ(print_lines(dc, {"across"}), 1);
    DeleteDC(dc);
    FreeLibrary(driver);
    EXPECT_EQ(print_test::pdf_info(out_ + "/a4.pdf")["Page size"].substr(0, 19),
              "841.89 x 595.28 pts");
}

// An opaque background paints over what was drawn before it.
TEST_F(PdfPrinting, OpaqueTextBackgroundCoversEarlierDrawing) {
    HDC dc = CreateDC("PDF", "PDF", (out_ + "/cover.pdf").c_str(), nullptr);
    ASSERT_NE(dc, 0);
    ASSERT_EQ(escape(dc, STARTDOC, "Cover"), 1);
    RECT black{0, 0, 600, 300};
    FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    TextOut(dc, 0, 0, "        ", 8);  // blanks: no ink, only the background
    EXPECT_EQ(escape(dc, ENDDOC), 1);
    DeleteDC(dc);
    // The page at 10 dots per inch, grey: the text's cell is white, the rest
    // of the rectangle black.
    std::string pgm = print_test::command_output("pdftoppm -r 10 -gray -f 1 -l 1 " +
                                                 print_test::quoted(out_ + "/cover.pdf"));
    ASSERT_GT(pgm.size(), 20u);
    // "P5\n85 110\n255\n" then the pixels, a byte each.
    std::istringstream header(pgm);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    header >> magic >> width >> height >> depth;
    std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    auto pixel = [&](int x, int y) {
        return static_cast<unsigned char>(pgm[start + static_cast<std::size_t>(y) * width + x]);
    };
    EXPECT_GT(pixel(2, 0), 200) << "under the text's background";
    EXPECT_LT(pixel(2, 8), 50) << "the rectangle below the text";
}

TEST_F(PdfPrinting, FullDiskFailsTheDocumentAndLeavesNoFile) {
    HDC dc = CreateDC("PDF", "PDF", out_.c_str(), nullptr);
    ASSERT_NE(dc, 0);
    {
        test::DiskFault fault(test::Fault::kNoSpace);
        EXPECT_EQ(print_lines(dc, {"no room", "for this"}), SP_OUTOFDISK);
    }
    DeleteDC(dc);
    EXPECT_TRUE(files().empty());
}

}  // namespace
