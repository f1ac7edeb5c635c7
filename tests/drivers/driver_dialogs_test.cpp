// The drivers' dialogs on a private desktop, driven from outside as a person
// would: the setup dialogs of PDF.DRV and CUPS.DRV (the queue's own papers)
// and PDF.DRV's Print To File dialog. Each dialog's picture is compared with
// its reviewed picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/gdi/png_file.h"
#include "poppler.h"
#include "support/cups_server.h"
#include "support/desktop_session.h"
#include "support/reviewed_picture.h"

namespace {

// This is the program that session_.run starts on the desktop, with the words given after its name
// as its arguments.
const char* kHost = "tests/drivers/driver_dialog_host";

class DriverDialogs : public ::testing::Test {
protected:
    // Waits for the dialog titled `title`; answers its children.
    std::vector<Child> dialog(const std::string& title) {
        // Asks the robot's "find" command, again and again, for a window of the dialog class
        // #32770 with this title, for up to 10 seconds. If none appears, the caller gets an empty
        // list.
        bool shown = DesktopSession::wait_until(
            [&] {
                return session_.robot({"find", "#32770", title}).status == 0;
            },
            std::chrono::seconds(10));
        if (!shown) return {};
        // The form "@#32770/TITLE" names a window to the robot by its class and title.
        return parse_children(session_.robot({"children", "@#32770/" + title}).out);
    }

    // The handles of every dialog on the desktop.
    std::vector<std::string> dialogs() {
        std::vector<std::string> out;
        // Each line of the robot's "list" output is read as a handle, a process id and a class. A
        // line that does not read that way is skipped, and only dialogs are kept.
        std::istringstream lines(session_.robot({"list"}).out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string h, cls;
            long pid = 0;
            if (fields >> h >> pid >> cls && cls == "#32770") out.push_back(h);
        }
        return out;
    }

    std::string dialog_handle(const std::string& title) {
        std::string out = session_.robot({"find", "#32770", title}).out;
        // Trailing newlines and spaces are cut off, so that this handle compares equal to the
        // handles that dialogs() answers.
        while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
            out.pop_back();
        return out;
    }

    // Answers the handle of the first child whose text matches exactly, "&" marks included. When
    // no child matches, it answers an empty string.
    static std::string handle(const std::vector<Child>& children, const std::string& text) {
        for (const auto& c : children) {
            if (c.text == text) return c.handle;
        }
        return "";
    }

    // Compares the dialog with its reviewed picture tests/drivers/golden/NAME.png.
    std::string picture(const std::string& title, const std::string& name) {
        // The screenshot is written under the session's root folder.
        std::string path = session_.root() + "/" + name + ".png";
        // The robot's "idle" command runs on the dialog before the screenshot is taken. Its result
        // is not checked.
        session_.robot({"idle", "@#32770/" + title});
        if (session_.robot({"screenshot", "@#32770/" + title, path}).status != 0) {
            return "no screenshot";
        }
        auto drawn = gdi::read_png(path);
        if (!drawn) return "unreadable screenshot";
        // An empty answer means the picture matched the reviewed one. Any other text says why it
        // did not, which is why each test expects "".
        return test::compare_with_reviewed(*drawn, "tests/drivers/golden/" + name);
    }

    DesktopSession session_{KY_BINARY_DIR};
};

TEST_F(DriverDialogs, PdfSetupChoosesPaperOrientationAndCopies) {
    ASSERT_TRUE(session_.ok());
    DesktopSession::Result host;
    // The host runs in a thread of its own. session_.run only returns when the program ends, and
    // the program cannot end until the test has answered its dialog.
    std::thread program([&] { host = session_.run(kHost, {"setup", "PDF.DRV", "PDF"}, "", 20); });
    auto children = dialog("Printer Setup");
    // The picture is taken before any click can change the dialog.
    std::string shot = children.empty() ? "" : picture("Printer Setup", "pdf-setup");
    std::string list;
    for (const auto& c : children) {
        if (c.cls == "listbox") list = c.handle;
    }
    if (!list.empty()) {
        // Letter, A4, Legal: Legal is the third row.
        session_.robot({"click", list, "10 30"});
        session_.robot({"click", handle(children, "&Landscape")});
        session_.robot({"click", handle(children, "OK")});
    }
    // The thread is joined before any assertion. An assertion that fails returns from the test,
    // and the thread would then outlive `host`, which it writes to.
    program.join();
    ASSERT_FALSE(children.empty()) << host.out;
    EXPECT_EQ(shot, "");
    // Answer 1 is IDOK, orientation 2 is DMORIENT_LANDSCAPE, and the copies were left at 1.
    EXPECT_EQ(host.out, "answer 1 paper 5 orientation 2 copies 1\n");
}

TEST_F(DriverDialogs, CupsSetupOffersTheQueuesPapers) {
    test::CupsServer server;
    if (!server.available()) GTEST_SKIP() << server.why();
    ASSERT_TRUE(server.ok()) << server.why();
    ASSERT_TRUE(server.add_queue("office"));
    ASSERT_TRUE(session_.ok());
    // The driver inside the host finds the private server through CUPS_SERVER, so it sees the
    // "office" queue.
    session_.add_environment("CUPS_SERVER=" + server.socket());
    DesktopSession::Result host;
    std::thread program([&] {
        host = session_.run(kHost, {"setup", "CUPS.DRV", "office"}, "", 20);
    });
    auto children = dialog("Printer Setup");
    std::string shot = children.empty() ? "" : picture("Printer Setup", "cups-setup");
    // The dialog is left with Cancel, so the answer printed must be 2, IDCANCEL. The device mode
    // after it is not compared.
    if (!children.empty()) session_.robot({"click", handle(children, "Cancel")});
    program.join();
    ASSERT_FALSE(children.empty()) << host.out;
    EXPECT_EQ(shot, "");
    EXPECT_EQ(host.out.substr(0, 9), "answer 2 ") << host.out;
}

TEST_F(DriverDialogs, PrintToFileRefusesAMissingFolderThenWritesTheFile) {
    ASSERT_TRUE(session_.ok());
    std::string target = session_.root() + "/printed.pdf";
    DesktopSession::Result host;
    std::thread program([&] { host = session_.run(kHost, {"tofile"}, "", 20); });
    auto children = dialog("Print To File");
    std::string shot = children.empty() ? "" : picture("Print To File", "print-to-file");
    std::string edit;
    for (const auto& c : children) {
        if (c.cls == "edit") edit = c.handle;
    }
    bool refused = false;
    if (!edit.empty()) {
        // The path points into a folder that does not exist, so the dialog must refuse it.
        session_.robot({"type", edit, session_.root() + "/nowhere/x.pdf"});
        session_.robot({"click", handle(children, "OK")});
        // The message box, a second dialog, says why; OK takes it away.
        std::string box;
        // The message box is found as a dialog whose handle differs from that of the Print To File
        // dialog.
        refused = DesktopSession::wait_until([&] {
            for (const std::string& d : dialogs()) {
                if (d != dialog_handle("Print To File")) box = d;
            }
            return !box.empty();
        });
        if (refused) {
            auto parts = parse_children(session_.robot({"children", box}).out);
            session_.robot({"click", handle(parts, "OK")});
            // Waits until only the Print To File dialog is left. This wait's result is not
            // checked.
            DesktopSession::wait_until([&] { return dialogs().size() == 1; });
        }
        // The whole name selected (EM_SETSEL), then typed over.
        session_.robot({"send", edit, "0x0401", "0", "0,32767"});
        session_.robot({"type", edit, target});
        session_.robot({"click", handle(children, "OK")});
    }
    program.join();
    ASSERT_FALSE(children.empty()) << host.out;
    EXPECT_EQ(shot, "");
    EXPECT_TRUE(refused);
    // "enddoc" is printed only when StartDoc succeeded, and that needs the dialog to have taken
    // the second name.
    EXPECT_EQ(host.out, "startdoc 1\nenddoc 1\n");
    // The file's title comes from the document name that the host passed to StartDoc.
    EXPECT_EQ(print_test::pdf_info(target)["Title"], "Query1");
}

}  // namespace
