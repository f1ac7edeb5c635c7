// Printer Setup through TEST.DRV's own dialog: the settings KY keeps for its
// own jobs, dropped when the default printer becomes another device.
#include "test_printer.h"

namespace test {
namespace {

using PrinterSetup = KyPrinting;

// Queues: in the driver's dialog, choose the orientation and press `button`.
void answer_setup(user::Robot& robot, const char* orientation, const char* button) {
    robot.then([&robot, orientation, button] {
        const HWND dlg = GetActiveWindow();
        char caption[40];
        GetWindowText(dlg, caption, sizeof caption);
        EXPECT_STREQ(caption, "Test Printer Setup");
        EXPECT_EQ(GetWindow(dlg, GW_OWNER), App().hwndFrame);
        robot.click(robot.find_control(dlg, orientation));
        robot.click(robot.find_control(dlg, button));
    });
}

// Tells KY that the default printer changed, as the Printers program does.
void device_changed() {
    SendMessage(App().hwndFrame, WM_DEVMODECHANGE, 0, 0);
}

TEST_F(PrinterSetup, ADriverWithItsOwnSetupEnablesPrinterSetup) {
    setting("OpenNew", "1");
    use_printer("Printer A");
    step([] {
        EXPECT_EQ(App().printerLevel, 2);
        EXPECT_STREQ(App().szPrinterSpec, "Printer A");
        EXPECT_STREQ(App().pszPrinterDriver, "TEST");
        open_menu();
        EXPECT_FALSE(greyed(IDM_PRINTSETUP));
        EXPECT_FALSE(greyed(IDM_PRINT));
    });
    run();
}

TEST_F(PrinterSetup, ConfirmedSettingsServeTheirDeviceUntilItChanges) {
    setting("OpenNew", "1");
    use_printer("Printer A");
    command(IDM_PRINTSETUP);
    answer_setup(robot, "&Landscape", "OK");
    step([this] {
        EXPECT_NE(App().hDevMode, 0);
        clear_log();
        PostMessage(App().hwndFrame, WM_COMMAND, IDM_PRINT, 0);
    });
    step([this] {
        EXPECT_EQ(log_of("open ").back(),
                  "open device=Printer A port=" + log_path() +
                      " devmode=1 info=0 orientation=2 size=3000x2400 dpi=300");
        // Another device: the settings go, and a change back does not bring them back.
        use_printer("Printer B");
        device_changed();
        EXPECT_EQ(App().hDevMode, 0);
        use_printer("Printer A");
        device_changed();
        EXPECT_EQ(App().hDevMode, 0);
        clear_log();
        PostMessage(App().hwndFrame, WM_COMMAND, IDM_PRINT, 0);
    });
    step([this] {
        EXPECT_EQ(log_of("open ").back(),
                  "open device=Printer A port=" + log_path() +
                      " devmode=0 info=0 orientation=1 size=2400x3000 dpi=300");
    });
    run();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PrinterSetup, CancelledSetupKeepsTheSettingsRetainedBefore) {
    setting("OpenNew", "1");
    use_printer("Printer A");
    command(IDM_PRINTSETUP);
    answer_setup(robot, "&Landscape", "OK");
    HLOCAL retained = 0;
    step([&retained] { retained = App().hDevMode; });
    command(IDM_PRINTSETUP);
    answer_setup(robot, "&Portrait", "Cancel");
    step([this, &retained] {
        EXPECT_EQ(App().hDevMode, retained);
        // The first setup starts from the driver's defaults, the second from
        // the settings kept; neither writes them as the defaults.
        const auto setups = log_of("extdevicemode ");
        ASSERT_EQ(setups.size(), 2u);
        EXPECT_EQ(setups[0], "extdevicemode mode=6 result=1 orientation=2");
        EXPECT_EQ(setups[1], "extdevicemode mode=14 result=2 orientation=2");
        clear_log();
        PostMessage(App().hwndFrame, WM_COMMAND, IDM_PRINT, 0);
    });
    step([this] {
        EXPECT_NE(log_of("open ").back().find(" devmode=1 info=0 orientation=2 "),
                  std::string::npos);
    });
    run();
    EXPECT_EQ(GetProfileInt("Printer A", "Orientation", 0), 0u) << "nothing written to WIN.INI";
}

}  // namespace
}  // namespace test
