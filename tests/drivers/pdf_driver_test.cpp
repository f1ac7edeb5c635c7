// PDF.DRV driven as the GDI drives it: documents land in files named by the
// port, numbered in a folder, never half-written; its device modes follow
// the modes of EXTDEVICEMODE.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "disk_faults.h"
#include "driver_host.h"
#include "poppler.h"
#include "support/dos_sandbox.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh "out" folder under the sandbox root, which the tests use as a folder
// port.
class PdfDriver : public DosSandbox {
protected:
    void SetUp() override {
        DosSandbox::SetUp();
        out_ = root_ + "/out";
        fs::create_directories(out_);
    }

    // The file names are sorted, so that comparisons do not depend on the order the directory
    // lists them in.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out_))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string out_;
};

TEST_F(PdfDriver, FolderPortNumbersDocumentsAndKeepsTheirPages) {
    print_test::DriverHost host("PDF.DRV");
    ASSERT_TRUE(host.ok());
    // Both runs print a document with the same name. The second must land in a new numbered file
    // instead of replacing the first.
    for (int run = 0; run < 2; ++run) {
        KYPDEVICE d = host.open("PDF", out_);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(host.print(d, "Query1", {{"SELECT 1", "FROM t"}, {"page two"}}), 1);
        host.table().Close(d);
    }
    // When sorted, "Query1-2.pdf" comes before "Query1.pdf", because '-' sorts below '.'.
    ASSERT_EQ(files(), (std::vector<std::string>{"Query1-2.pdf", "Query1.pdf"}));
    auto info = print_test::pdf_info(out_ + "/Query1.pdf");
    EXPECT_EQ(info["Pages"], "2");
    EXPECT_EQ(info["Title"], "Query1");
    EXPECT_NE(print_test::pdf_text(out_ + "/Query1.pdf", 1).find("FROM t"), std::string::npos);
    EXPECT_NE(print_test::pdf_text(out_ + "/Query1.pdf", 2).find("page two"), std::string::npos);
    // The font file that DriverHost::print names must be one of the PDF's fonts.
    EXPECT_NE(print_test::pdf_fonts(out_ + "/Query1.pdf").find("DejaVuSansMono"),
              std::string::npos);
}

// A document's name becomes a file name in the folder, never a path.
TEST_F(PdfDriver, DocumentNamesBecomeSafeFileNames) {
    print_test::DriverHost host("PDF.DRV");
    ASSERT_TRUE(host.ok());
    // Each case pairs a document name with the file the driver must make from it. An empty name,
    // and one made only of dots and spaces, both fall back to "Document.pdf".
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\KY\\QUERY1.SQL", "C__KY_QUERY1.SQL.pdf"},
        {"../../etc/passwd", "_.._etc_passwd.pdf"},
        {"", "Document.pdf"},
        {" .. ", "Document.pdf"},
        {"caf\xE9 \x80", "caf\u00E9 \u20AC.pdf"},
    };
    for (const auto& [name, file] : cases) {
        KYPDEVICE d = host.open("PDF", out_);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(host.print(d, name, {{"x"}}), 1) << name;
        host.table().Close(d);
        EXPECT_TRUE(fs::exists(out_ + "/" + file)) << name << " -> " << file;
        // Each file is removed after its check. The folder being empty at the end then shows that
        // no case made a second file.
        fs::remove(out_ + "/" + file);
    }
    EXPECT_TRUE(files().empty());
}

TEST_F(PdfDriver, FilePortReplacesThatFileAndDevModeSetsThePaper) {
    print_test::DriverHost host("PDF.DRV");
    ASSERT_TRUE(host.ok());
    std::string path = out_ + "/report.pdf";
    // An existing file at the port's path, which the document must replace.
    std::ofstream(path) << "old";
    DEVMODE* dm =
        static_cast<DEVMODE*>(calloc(1, host.ext_device_mode(nullptr, "PDF", nullptr, 0)));
    ASSERT_EQ(host.ext_device_mode(dm, "PDF", nullptr, DM_COPY), IDOK);
    dm->dmPaperSize = DMPAPER_A4;
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    KYPRINTERCAPS caps{};
    KYPDEVICE d = host.open("PDF", path, dm, &caps);
    ASSERT_NE(d, nullptr);
    // A4 is 297 by 210 mm. At 300 per inch in landscape, 297 / 25.4 × 300 ≈ 3508 across and 210 /
    // 25.4 × 300 ≈ 2480 down.
    EXPECT_EQ(caps.cxPage, 3508);
    EXPECT_EQ(caps.cyPage, 2480);
    EXPECT_EQ(caps.nLogPixelsY, 300);
    EXPECT_EQ(host.print(d, "Query2", {{"landscape"}}), 1);
    host.table().Close(d);
    free(dm);
    EXPECT_EQ(files(), std::vector<std::string>{"report.pdf"});
    // 841.89 by 595.28 points is A4 laid across. The folder holding only report.pdf shows that the
    // old file was replaced rather than a numbered one added.
    EXPECT_EQ(print_test::pdf_info(path)["Page size"].substr(0, 19), "841.89 x 595.28 pts");
}

TEST_F(PdfDriver, OnlyUpdateWritesTheDefaults) {
    print_test::DriverHost host("PDF.DRV");
    ASSERT_TRUE(host.ok());
    int size = host.ext_device_mode(nullptr, "PDF", nullptr, 0);
    // The driver's device mode is larger than DEVMODE, so both buffers are sized from this answer
    // instead of from sizeof(DEVMODE).
    ASSERT_GT(size, static_cast<int>(sizeof(DEVMODE)));
    std::vector<char> buffer(size), input(size);
    auto* out = reinterpret_cast<DEVMODE*>(buffer.data());
    auto* in = reinterpret_cast<DEVMODE*>(input.data());
    ASSERT_EQ(host.ext_device_mode(in, "PDF", nullptr, DM_COPY), IDOK);
    EXPECT_EQ(in->dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(std::string(in->dmDeviceName), "PDF");
    // dmSize counts only the DEVMODE part, not the driver's extra bytes.
    EXPECT_EQ(in->dmSize, sizeof(DEVMODE));
    in->dmPaperSize = DMPAPER_LEGAL;
    in->dmCopies = 3;

    // Modify and copy: the output has the change, the defaults do not.
    ASSERT_EQ(host.ext_device_mode(out, "PDF", in, DM_MODIFY | DM_COPY), IDOK);
    EXPECT_EQ(out->dmPaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(out->dmCopies, 3);
    ASSERT_EQ(host.ext_device_mode(out, "PDF", nullptr, DM_COPY), IDOK);
    EXPECT_EQ(out->dmPaperSize, DMPAPER_LETTER);

    // A device mode of another device is not taken.
    std::vector<char> other = input;
    // The same settings under another device's name are ignored, so the output keeps the default
    // Letter.
    std::strcpy(reinterpret_cast<DEVMODE*>(other.data())->dmDeviceName, "Other");
    ASSERT_EQ(host.ext_device_mode(out, "PDF", reinterpret_cast<DEVMODE*>(other.data()),
                                   DM_MODIFY | DM_COPY),
              IDOK);
    EXPECT_EQ(out->dmPaperSize, DMPAPER_LETTER);

    // Update: written to WIN.INI's section of the device.
    ASSERT_EQ(host.ext_device_mode(nullptr, "PDF", in, DM_MODIFY | DM_UPDATE), IDOK);
    ASSERT_EQ(host.ext_device_mode(out, "PDF", nullptr, DM_COPY), IDOK);
    EXPECT_EQ(out->dmPaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(out->dmCopies, 3);
    EXPECT_EQ(GetProfileInt("PDF", "Paper", 0), DMPAPER_LEGAL);
}

TEST_F(PdfDriver, FullDiskAnswersOutOfDiskAndLeavesNoFile) {
    print_test::DriverHost host("PDF.DRV");
    ASSERT_TRUE(host.ok());
    KYPDEVICE d = host.open("PDF", out_);
    ASSERT_NE(d, nullptr);
    {
        // The disk fault lasts only for this block. print passes back the SP_OUTOFDISK of
        // whichever driver step hit it.
        test::DiskFault fault(test::Fault::kNoSpace);
        EXPECT_EQ(host.print(d, "Full", {{"no room"}}), SP_OUTOFDISK);
    }
    // AbortDoc follows the failed document. The empty folder then shows that no partly written
    // file was left behind.
    host.table().AbortDoc(d);
    host.table().Close(d);
    EXPECT_TRUE(files().empty());
}

// While a long document is written the driver asks the job whether to go on;
// told to stop, it answers SP_APPABORT and leaves nothing behind.
TEST_F(PdfDriver, LongDocumentAsksTheJobAndStopsWhenTold) {
    print_test::DriverHost host("PDF.DRV");
    ASSERT_TRUE(host.ok());
    KYPDEVICE d = host.open("PDF", out_);
    ASSERT_NE(d, nullptr);
    host.go_on = false;
    std::vector<std::vector<std::string>> pages;
    // 100 pages of 60 lines each make a document long enough for the driver to ask the job whether
    // to go on.
    for (int page = 0; page < 100; ++page) {  // about 100 KB of PDF
        pages.emplace_back();
        for (int line = 0; line < 60; ++line)
            pages.back().push_back(
                "page " + std::to_string(page) + " line " + std::to_string(line) +
                " SELECT a, b, c FROM t WHERE x = " + std::to_string(page * 977 + line * 131));
    }
    EXPECT_EQ(host.print(d, "Long", pages), SP_APPABORT);
    // Exactly one question shows that the driver stopped at the first false answer instead of
    // asking again.
    EXPECT_EQ(host.abort_answers, 1);
    host.table().AbortDoc(d);
    host.table().Close(d);
    EXPECT_TRUE(files().empty());
}

TEST_F(PdfDriver, MissingFolderRefusesTheDocument) {
    print_test::DriverHost host("PDF.DRV");
    ASSERT_TRUE(host.ok());
    // Open succeeds even though the port's folder does not exist. It is StartDoc that must refuse
    // the document.
    KYPDEVICE d = host.open("PDF", root_ + "/nowhere/x.pdf");
    ASSERT_NE(d, nullptr);
    EXPECT_LT(host.table().StartDoc(d, "Lost"), 0);
    host.table().Close(d);
}

}  // namespace
