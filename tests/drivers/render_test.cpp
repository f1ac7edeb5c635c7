// The renderer: documents written into PDF and read back with poppler's
// tools, text measured as the screen measures it, and the file written
// safely when the disk fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "disk_faults.h"
#include "drivers/render/file_output.h"
#include "drivers/render/font_request.h"
#include "drivers/render/pdf_document.h"
#include "poppler.h"
#include "windows.h"

namespace fs = std::filesystem;
using namespace print_render;

namespace {

// Folder of the DejaVu TrueType files; each font request joins one of its file names to it.
const std::string kFonts = "/usr/share/fonts/truetype/dejavu/";

// Each test works in a new folder of its own under /tmp, removed with everything in it afterwards,
// so files() sees only what that test wrote.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/render-test-XXXXXX";
        // mkdtemp replaces the XXXXXX in the array itself, so folder_ is read from the array
        // afterwards; a failed ASSERT here ends the test before its body runs.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The names in the folder.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename());
        return names;
    }

    // Width 0 leaves the width to follow from the height; heights are given as a LOGFONT gives
    // them, negative or positive.
    FontSpec font(const char* face, const char* file, int height, bool italic = false) const {
        return font_for({height, 0, italic, face, kFonts + file});
    }

    std::string folder_;
};

TEST_F(RenderTest, PagesTextFontsTitleAndPaperReadBack) {
    FileOutput out;
    ASSERT_TRUE(out.open(folder_));
    std::string path = folder_ + "/doc.pdf";
    {
        // A4 portrait at 300 per inch: 8.27 by 11.69 inches gives 2480 by 3508 dots, and at 72
        // points per inch 595.28 by 841.89 points.
        PdfDocument doc(out, "Query1 \x96 caf\xE9", page_size(*paper_for_code(DMPAPER_A4), false),
                        300);
        EXPECT_EQ(doc.width(), 2480);
        EXPECT_EQ(doc.height(), 3508);
        doc.text(300, 300, "SELECT company FROM customers",
                 font("Courier", "DejaVuSansMono.ttf", -42), 0);
        doc.text(300, 400, "Bold serif", font("Tms Rmn", "DejaVuSerif-Bold.ttf", -42), 0);
        doc.line(300, 500, 2000, 500, 3, 0);
        doc.rectangle(300, 600, 900, 800, 2, 0, true, 0xC0C0C0);
        // Closing page 1 here makes the next text start page 2; finish closes that page without
        // another end_page, so pages() counts 2.
        EXPECT_EQ(doc.end_page(), Outcome::kOk);
        doc.text(300, 300, "second page, oblique", font("Helv", "DejaVuSans.ttf", 50, true), 0xFF);
        EXPECT_EQ(doc.finish(), Outcome::kOk);
        EXPECT_EQ(doc.pages(), 2);
    }
    // The document is destroyed at the brace before the output is committed; true lets the commit
    // replace an existing file.
    ASSERT_TRUE(out.commit(path, true));
    EXPECT_EQ(files(), std::vector<std::string>{"doc.pdf"});

    auto info = print_test::pdf_info(path);
    EXPECT_EQ(info["Pages"], "2");
    // The title is given as 8-bit bytes and must read back as these Unicode characters.
    EXPECT_EQ(info["Title"], "Query1 \u2013 caf\u00E9");
    EXPECT_EQ(info["Page size"].substr(0, 19), "595.28 x 841.89 pts");
    std::string first = print_test::pdf_text(path, 1);
    EXPECT_NE(first.find("SELECT company FROM customers"), std::string::npos) << first;
    EXPECT_NE(first.find("Bold serif"), std::string::npos) << first;
    EXPECT_EQ(first.find("second page"), std::string::npos) << first;
    EXPECT_NE(print_test::pdf_text(path, 2).find("second page, oblique"), std::string::npos);
    std::string fonts = print_test::pdf_fonts(path);
    for (const char* face : {"DejaVuSansMono", "DejaVuSerif-Bold", "DejaVuSans"}) {
        EXPECT_NE(fonts.find(face), std::string::npos) << fonts;
    }
    // pdffonts prints yes or no in its yes/no columns, the embedded one among them, so any " no "
    // fails the check.
    EXPECT_EQ(fonts.find(" no "), std::string::npos) << "every font embedded:\n" << fonts;
}

TEST_F(RenderTest, EmptyDocumentIsOneBlankPageAndLandscapeSwapsTheSides) {
    FileOutput out;
    ASSERT_TRUE(out.open(folder_));
    // Legal is 8.5 by 14 inches; landscape swaps the sides to 4200 by 2550 dots, 1008 by 612
    // points.
    PdfDocument doc(out, "empty", page_size(*paper_for_code(DMPAPER_LEGAL), true), 300);
    EXPECT_EQ(doc.width(), 4200);
    EXPECT_EQ(doc.height(), 2550);
    // Finishing with nothing drawn still gives one page.
    EXPECT_EQ(doc.finish(), Outcome::kOk);
    ASSERT_TRUE(out.commit(folder_ + "/empty.pdf", true));
    auto info = print_test::pdf_info(folder_ + "/empty.pdf");
    EXPECT_EQ(info["Pages"], "1");
    EXPECT_EQ(info["Page size"].substr(0, 15), "1008 x 612 pts");
}

// Text measured on paper is text measured on the screen at the same size in
// pixels: the GDI lays out printed lines with these widths.
TEST_F(RenderTest, MeasuresLikeTheScreen) {
    struct Case {
        const char* face;
        const char* file;
        int height;
        int width;
    };
    const Case cases[] = {
        {"Helv", "DejaVuSans.ttf", -42, 0},         {"Courier", "DejaVuSansMono.ttf", 50, 0},
        {"Tms Rmn", "DejaVuSerif-Bold.ttf", 63, 0}, {"System", "DejaVuSans-Bold.ttf", -13, 0},
        {"Helv", "DejaVuSans.ttf", 50, 20},
    };
    const std::string text = "The quick brown fox, 0123456789 WMiil \xE9\x80";
    HDC dc = CreateCompatibleDC(0);
    ASSERT_NE(dc, 0);
    for (const Case& c : cases) {
        LOGFONT lf{};
        lf.lfHeight = c.height;
        lf.lfWidth = c.width;
        // The weight follows the file name, so the screen font and the print font are both bold or
        // both not.
        lf.lfWeight = std::string(c.file).find("Bold") != std::string::npos ? FW_BOLD : FW_NORMAL;
        std::strcpy(lf.lfFaceName, c.face);
        HFONT f = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        DWORD extent = GetTextExtent(dc, text.data(), static_cast<int>(text.size()));
        SelectObject(dc, old);
        DeleteObject(f);

        auto font = PrintFont::get(font_for({c.height, c.width, false, c.face, kFonts + c.file}));
        ASSERT_TRUE(font->ok()) << c.face;
        // Win16's GetTextExtent packs the width into the low word and the height into the high
        // one.
        EXPECT_EQ(font->measure(text), LOWORD(extent)) << c.face << " " << c.height;
        EXPECT_EQ(font->ascent(), tm.tmAscent) << c.face << " " << c.height;
        // Ascent plus descent must equal the screen's cell height, or printed lines would be
        // spaced differently from the screen's.
        EXPECT_EQ(font->ascent() + font->descent(), tm.tmHeight) << c.face << " " << c.height;
    }
    DeleteDC(dc);
}

TEST_F(RenderTest, FullDiskAnswersOutOfDiskAndLeavesNoFile) {
    FileOutput out;
    ASSERT_TRUE(out.open(folder_));
    // Installed before the document is made, so every write from the very start fails.
    test::DiskFault fault(test::Fault::kNoSpace);
    PdfDocument doc(out, "full", page_size(*paper_for_code(DMPAPER_LETTER), false), 300);
    doc.text(100, 100, "nowhere to go", font("Helv", "DejaVuSans.ttf", -42), 0);
    Outcome page = doc.end_page();
    Outcome end = doc.finish();
    // The page's outcome only goes into the message: whichever step first meets the full disk,
    // finish must answer kOutOfDisk.
    EXPECT_EQ(end, Outcome::kOutOfDisk) << "page: " << static_cast<int>(page);
    EXPECT_FALSE(out.commit(folder_ + "/full.pdf", true));
    // After the failed commit, discard must leave the folder empty.
    out.discard();
    EXPECT_TRUE(files().empty());
}

TEST_F(RenderTest, CommitWithoutReplacingKeepsTheOtherFile) {
    std::ofstream(folder_ + "/taken.pdf") << "mine";
    FileOutput out;
    ASSERT_TRUE(out.open(folder_));
    PdfDocument doc(out, "t", page_size(*paper_for_code(DMPAPER_LETTER), false), 300);
    ASSERT_EQ(doc.finish(), Outcome::kOk);
    // The name is taken and replacing is off, so the commit is refused; error() staying 0 shows a
    // refusal is not an I/O error.
    EXPECT_FALSE(out.commit(folder_ + "/taken.pdf", false));
    EXPECT_EQ(out.error(), 0);
    // The same output can still be committed under another name after a refusal.
    ASSERT_TRUE(out.commit(folder_ + "/taken-2.pdf", false));
    std::ifstream mine(folder_ + "/taken.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "mine");
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(RenderTest, AbortedDocumentLeavesNoFile) {
    {
        FileOutput out;
        ASSERT_TRUE(out.open(folder_));
        PdfDocument doc(out, "gone", page_size(*paper_for_code(DMPAPER_LETTER), false), 300);
        doc.text(100, 100, "gone", font("Helv", "DejaVuSans.ttf", -42), 0);
        doc.end_page();
        // Nothing is committed; out and doc are destroyed at the brace, and no file may remain.
        doc.abort();
    }
    EXPECT_TRUE(files().empty());
}

}  // namespace
