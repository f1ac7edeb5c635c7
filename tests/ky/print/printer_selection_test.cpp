// The current printer as KY reads it from WIN.INI's device= entry when its
// frame is made: split in place into device, driver and port.
#include "print/printer.h"
#include "shell_fixture.h"

namespace test {
namespace {

using PrinterSelection = KyShell;

TEST_F(PrinterSelection, DeviceEntryIsSplitInPlace) {
    struct Case {
        const char* entry;  // nullptr: no device= at all
        const char* device;
        const char* driver;
        const char* port;
    };
    const Case cases[] = {
        {"Printer A,DRV,LPT1:", "Printer A", "DRV", "LPT1:"},
        {"Printer A,DRV,LPT1:,LPT2:", "Printer A", "DRV", "LPT1:,LPT2:"},
        {"Printer A, DRV, LPT1:", "Printer A", " DRV", " LPT1:"},
        {"Printer A,DRV", "", nullptr, nullptr},
        {",DRV,LPT1:", "", nullptr, nullptr},
        {"Printer A,,LPT1:", "", nullptr, nullptr},
        {"", "", nullptr, nullptr},
        {nullptr, "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry != nullptr ? c.entry : "(no entry)");
        WriteProfileString("windows", "device", c.entry);
        step([&c] {
            const AppState& app = App();
            EXPECT_STREQ(app.szPrinterSpec, c.device);
            if (c.driver != nullptr) {
                EXPECT_STREQ(app.pszPrinterDriver, c.driver);
                EXPECT_STREQ(app.pszPrinterPort, c.port);
            }
            // No driver module of that name: no device context.
            EXPECT_EQ(app.printerLevel, 0);
            open_menu();
            EXPECT_TRUE(greyed(IDM_PRINTSETUP));
        });
        run();
    }
}

TEST_F(PrinterSelection, PrintIsOfferedWithAPadEvenWithoutAPrinter) {
    setting("OpenNew", "1");
    step([] {
        EXPECT_EQ(App().printerLevel, 0);
        open_menu();
        EXPECT_FALSE(greyed(IDM_PRINT));
        EXPECT_TRUE(greyed(IDM_PRINTSETUP));
    });
    run();
}

}  // namespace
}  // namespace test
