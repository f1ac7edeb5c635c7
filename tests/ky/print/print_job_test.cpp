// Printing a pad through KY's Print command.
#include "print/printer.h"
#include "shell_fixture.h"

namespace test {
namespace {

using PrintJob = KyShell;

TEST_F(PrintJob, WithoutAPrinterTheJobSaysSoAtOnce) {
    setting("OpenNew", "1");
    WriteProfileString("windows", "device", "Printer A,NOSUCH,LPT1:");
    step([this] { robot.type("select 1"); });
    command(IDM_PRINT);
    step([] { EXPECT_EQ(App().hDlgPrint, 0) << "no progress dialog"; });
    expect_box(IDOK);
    step([] { EXPECT_TRUE(IsWindowEnabled(App().hwndFrame)); });
    run();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't print 'UNTITLED'");
    EXPECT_EQ(boxes[0].caption, "Query Editor");
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace
}  // namespace test
