// CUPS.DRV against a private CUPS server: the job arrives whole with its
// name and options; a queue that refuses, a queue that is not there and a
// server that dies in the middle of a job are failures, never silent losses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "driver_host.h"
#include "drivers/cups/cups_queues.h"
#include "poppler.h"
#include "support/cups_server.h"
#include "support/dos_sandbox.h"

namespace {

// The fixture runs against its own CUPS server. Each test starts with two queues, "office" and
// "lab", and "lab" is set as the server's default.
class CupsDriver : public DosSandbox {
protected:
    void SetUp() override {
        DosSandbox::SetUp();
        // When a CUPS server cannot be run on this machine, the test is skipped rather than
        // failed. Once the server runs, any setup step that fails stops the test.
        if (!server_.available()) GTEST_SKIP() << server_.why();
        ASSERT_TRUE(server_.ok()) << server_.why();
        ASSERT_TRUE(server_.add_queue("office"));
        ASSERT_TRUE(server_.add_queue("lab"));
        ASSERT_TRUE(server_.set_default("lab"));
    }

    // A device mode for `queue` from the driver, changed by `change`.
    std::vector<char> devmode(print_test::DriverHost& host, const std::string& queue,
                              void (*change)(DEVMODE&)) {
        // A call with no output buffer answers only the size the driver needs. The buffer is sized
        // from that answer, so any bytes the driver keeps after the DEVMODE still fit.
        std::vector<char> buffer(host.ext_device_mode(nullptr, queue, nullptr, 0));
        auto* dm = reinterpret_cast<DEVMODE*>(buffer.data());
        // DM_COPY fills the buffer with the driver's current settings for the queue before
        // `change` edits them.
        EXPECT_EQ(host.ext_device_mode(dm, queue, nullptr, DM_COPY), IDOK);
        change(*dm);
        return buffer;
    }

    test::CupsServer server_;
};

TEST_F(CupsDriver, ListsQueuesTheDefaultAndTheirPapers) {
    auto names = cups_queues::queue_names();
    // The queue names are sorted before the check, because the order the server lists them in is
    // not part of what is tested.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"lab", "office"}));
    EXPECT_EQ(cups_queues::default_queue(), "lab");
    std::string fallback;
    // Besides the list of papers, the call writes a media name into `fallback`. Here that name is
    // expected to begin with "iso_a4_".
    auto papers = cups_queues::queue_papers("office", &fallback);
    std::vector<int> codes;
    for (const auto& p : papers)
        codes.push_back(p.code);
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int>{DMPAPER_LETTER, DMPAPER_LEGAL, DMPAPER_A4, DMPAPER_A5}));
    EXPECT_EQ(fallback.substr(0, 7), "iso_a4_");

    // The driver's defaults for a queue start from the queue's own paper.
    print_test::DriverHost host("CUPS.DRV");
    ASSERT_TRUE(host.ok());
    auto dm = devmode(host, "office", [](DEVMODE&) {});
    // The office queue's own paper is A4, so the driver's default device mode for it starts on A4.
    EXPECT_EQ(reinterpret_cast<DEVMODE*>(dm.data())->dmPaperSize, DMPAPER_A4);
}

TEST_F(CupsDriver, JobArrivesWholeWithItsNameAndOptions) {
    print_test::DriverHost host("CUPS.DRV");
    ASSERT_TRUE(host.ok());
    auto dm = devmode(host, "office", [](DEVMODE& m) {
        m.dmPaperSize = DMPAPER_LEGAL;
        m.dmOrientation = DMORIENT_LANDSCAPE;
        m.dmCopies = 2;
    });
    KYPRINTERCAPS caps{};
    KYPDEVICE d = host.open("office", "CUPS:", reinterpret_cast<DEVMODE*>(dm.data()), &caps);
    ASSERT_NE(d, nullptr);
    // Legal paper is 8.5 by 14 inches. In landscape the page is 14 inches across, which at 300 per
    // inch gives 14 × 300 = 4200.
    EXPECT_EQ(caps.cxPage, 4200);  // Legal across, at 300 per inch
    EXPECT_EQ(host.print(d, "Query1.sql", {{"SELECT city", "FROM customers"}, {"page two"}}), 1);
    host.table().Close(d);

    // The job notes begin with the document name on the first line. They hold a line "2" for the
    // copies, and orientation-requested=4, which is IPP's value for landscape.
    ASSERT_TRUE(server_.wait_for_job(1));
    std::string notes = server_.job_notes(1);
    EXPECT_EQ(notes.substr(0, notes.find('\n')), "Query1.sql");
    EXPECT_NE(notes.find("\n2\n"), std::string::npos) << notes;
    EXPECT_NE(notes.find("orientation-requested=4"), std::string::npos) << notes;
    // The paper may be given either as an IPP media name or as a PPD page size, so either one is
    // accepted.
    EXPECT_TRUE(notes.find("media=na_legal") != std::string::npos ||
                notes.find("PageSize=Legal") != std::string::npos)
        << notes;

    std::string pdf = server_.output("office");
    auto info = print_test::pdf_info(pdf);
    EXPECT_EQ(info["Pages"], "2");
    EXPECT_EQ(info["Title"], "Query1.sql");
    // 14 × 72 = 1008 points and 8.5 × 72 = 612 points, so each PDF page is Legal laid across.
    EXPECT_EQ(info["Page size"].substr(0, 15), "1008 x 612 pts");
    EXPECT_NE(print_test::pdf_text(pdf, 1).find("FROM customers"), std::string::npos);
    EXPECT_NE(print_test::pdf_text(pdf, 2).find("page two"), std::string::npos);
}

TEST_F(CupsDriver, RefusingOrMissingQueueFailsTheDocument) {
    ASSERT_TRUE(server_.reject_jobs("office"));
    print_test::DriverHost host("CUPS.DRV");
    ASSERT_TRUE(host.ok());
    // A queue that refuses jobs and a queue that does not exist both open without complaint. The
    // failure only shows at StartDoc, which must answer below zero.
    for (const char* queue : {"office", "nosuchqueue"}) {
        KYPDEVICE d = host.open(queue, "CUPS:");
        ASSERT_NE(d, nullptr) << queue;
        EXPECT_LT(host.table().StartDoc(d, "Refused"), 0) << queue;
        host.table().Close(d);
    }
}

TEST_F(CupsDriver, ServerStoppedMidJobFailsTheDocument) {
    print_test::DriverHost host("CUPS.DRV");
    ASSERT_TRUE(host.ok());
    KYPDEVICE d = host.open("office", "CUPS:");
    ASSERT_NE(d, nullptr);
    // A first job on the live server shows that the device works, so the failure that follows
    // comes from stopping the server.
    ASSERT_EQ(host.print(d, "Lost", {}), 1) << "an empty document goes through";
    ASSERT_TRUE(server_.wait_for_job(1));

    std::vector<std::vector<std::string>> pages(3, std::vector<std::string>(40, "a line"));
    int started = host.table().StartDoc(d, "Interrupted");
    ASSERT_EQ(started, 1);
    // The server is killed after StartDoc has succeeded, so the job is still open when the server
    // goes away.
    server_.kill_now();
    int result = host.print(d, "", {});  // StartDoc again is refused: the job is open
    EXPECT_LT(result, 0);
    int worst = 1;
    // EndPage is called at most three times, and the loop stops at the first answer that is not
    // positive. `worst` keeps the lowest answer seen.
    for (int page = 0; page < 3 && worst > 0; ++page)
        worst = std::min(worst, host.table().EndPage(d));
    // EndDoc is reached only if every EndPage answered a positive value. So `worst` holds the
    // answer of whichever step failed first.
    if (worst > 0) worst = host.table().EndDoc(d);
    EXPECT_LT(worst, 0) << "a job the server never got must not look printed";
    // AbortDoc and Close end the device whatever the document's result was.
    host.table().AbortDoc(d);
    host.table().Close(d);
}

}  // namespace
