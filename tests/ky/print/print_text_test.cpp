// The print job's texts fit their 128-byte buffers, whatever the title and
// port: too long a text loses its middle part to "...", never the buffer's end.
#include <gtest/gtest.h>

#include <string>

#include "print/print_text.h"

namespace {

std::string title_text(const std::string& format, const std::string& title) {
    char out[KY_PRINT_TEXT_SIZE + 64];
    std::string(sizeof out, '#').copy(out, sizeof out);
    FormatTitleText(out, format.c_str(), title.c_str());
    EXPECT_EQ(out[KY_PRINT_TEXT_SIZE + 1], '#') << "written past the buffer";
    return out;
}

TEST(PrintText, TitlesKeepTheirEndWhenTheyDoNotFit) {
    const std::string fits(112, 'a');
    EXPECT_EQ(title_text("Printing '%s' on ", fits), "Printing '" + fits + "' on ");
    // A full path: the file name at its end is what tells the pad apart.
    const std::string path = "C:\\" + std::string(150, 'd') + "\\REPORT.SQL";
    const std::string text = title_text("Printing '%s' on ", path);
    EXPECT_EQ(text.size(), 127u);
    EXPECT_EQ(text.substr(0, 13), "Printing '...");
    EXPECT_EQ(text.substr(text.size() - 16), "\\REPORT.SQL' on ");
    const std::string failure = title_text("Can't print '%s'", path);
    EXPECT_EQ(failure.size(), 127u);
    EXPECT_EQ(failure.substr(failure.size() - 12), "\\REPORT.SQL'");
}

TEST(PrintText, DeviceAndPortShareTheRoom) {
    struct Case {
        std::string device, port, expected;
    };
    const std::string long_device(150, 'd');
    const std::string long_port(150, 'p');
    const Case cases[] = {
        {"PDF", "FILE:", "PDF on FILE:"},
        // A short port stays whole; the device takes the rest of the 123.
        {long_device, "LPT1:", long_device.substr(0, 115) + "... on LPT1:"},
        // A short device stays whole; the port takes the rest.
        {"PDF", long_port, "PDF on " + long_port.substr(0, 117) + "..."},
        // Both too long: half each.
        {long_device, long_port,
         long_device.substr(0, 58) + "... on " + long_port.substr(0, 59) + "..."},
    };
    for (const Case& c : cases) {
        char out[KY_PRINT_TEXT_SIZE];
        FormatDeviceText(out, "%s on %s", c.device.c_str(), c.port.c_str());
        EXPECT_EQ(out, c.expected) << c.device.size() << " and " << c.port.size();
        EXPECT_LE(std::string(out).size(), 127u);
    }
}

}  // namespace
