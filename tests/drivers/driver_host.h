// A printer driver module driven as the GDI drives it: loaded by name, its
// device procedures called directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kyx/printer_driver.h"
#include "windows.h"

namespace print_test {

// Loads the module in its constructor and frees it in its destructor. ok() tells whether both
// entry points were found, and table() and the calls below use the table and entry points, so they
// are used only after ok() has been checked.
class DriverHost {
public:
    explicit DriverHost(const char* file) {
        module_ = LoadLibrary(file);
        // A handle below 32 means the load failed. table_ and ext_ then stay null, and ok()
        // answers false.
        if (module_ < 32) return;
        auto entry =
            reinterpret_cast<LPFNKYPRINTERDRIVER>(GetProcAddress(module_, KY_PRINTER_DRIVER_ENTRY));
        // The driver hands over its table of device procedures for the version asked for. When the
        // entry point is missing, the table stays null.
        table_ = entry ? entry(KY_PRINTER_DRIVER_VERSION) : nullptr;
        ext_ = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(module_, KY_EXTDEVICEMODE_ENTRY));
    }
    ~DriverHost() {
        if (module_ >= 32) FreeLibrary(module_);
    }
    bool ok() const { return table_ && ext_; }
    const KYPRINTERDRIVER& table() const { return *table_; }
    HINSTANCE module() const { return module_; }

    // EXTDEVICEMODE for `device` on `port`.
    int ext_device_mode(DEVMODE* out, const std::string& device, DEVMODE* in, WORD mode,
                        const std::string& port = "FILE:") const {
        std::string d = device, p = port;
        // The strings are copied first, because the entry point takes char pointers that are not
        // const.
        return ext_(0, module_, out, d.data(), p.data(), in, nullptr, mode);
    }

    // Opens `device` on `port`; answers the device or null.
    KYPDEVICE open(const std::string& device, const std::string& port,
                   const DEVMODE* mode = nullptr, KYPRINTERCAPS* caps_out = nullptr) {
        // `this` is passed as the context, so each call to query_abort updates this object's
        // counter and reads its `go_on`.
        KYPRINTEROPEN o{sizeof o, module_, device.c_str(), port.c_str(),
                        mode,     FALSE,   &query_abort,   this};
        KYPRINTERCAPS caps{};
        caps.cbSize = sizeof caps;
        KYPDEVICE d = nullptr;
        // When Open answers zero or less, the result is null and `caps_out` is left untouched.
        if (table_->Open(&o, &caps, &d) <= 0) return nullptr;
        if (caps_out) *caps_out = caps;
        return d;
    }

    // Prints `pages` pages, each with the lines given, in Courier 12 points.
    int print(KYPDEVICE d, const std::string& name,
              const std::vector<std::vector<std::string>>& pages) {
        int r = table_->StartDoc(d, name.c_str());
        if (r <= 0) return r;
        KYPRINTFONT font{};
        // A height of −50 means 50 device units. At 300 per inch that is 50 × 72 / 300 = 12
        // points.
        font.lf.lfHeight = -50;
        std::strcpy(font.lf.lfFaceName, "Courier");
        font.lpszFace = "Courier";
        std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
        font.lpszFontFile = file.c_str();
        font.nEm64 = font.nXEm64 = 50 * 64;
        KYPRINTFONTMETRICS m{};
        m.cbSize = sizeof m;
        table_->MeasureFont(d, &font, &m);
        for (const auto& page : pages) {
            int y = 100;
            for (const std::string& line : page) {
                std::vector<int> dx;
                for (char c : line)
                    dx.push_back(m.anWidths[static_cast<unsigned char>(c)]);
                r = table_->Text(d, 100, y, &font, line.data(), static_cast<int>(line.size()),
                                 dx.data(), 0, KY_PRINT_NO_BACKGROUND, nullptr);
                // Printing stops at the first answer that is not positive, and that answer is
                // passed back. So a caller sees the driver's own code, such as SP_OUTOFDISK or
                // SP_APPABORT.
                if (r <= 0) return r;
                y += m.tm.tmHeight;
            }
            r = table_->EndPage(d);
            if (r <= 0) return r;
        }
        // When every step succeeded, the result is whatever EndDoc answers.
        return table_->EndDoc(d);
    }

    int abort_answers = 0;  // how many times the abort callback was asked
    bool go_on = true;      // what it answers

private:
    // Counts each question the driver asks and answers with `go_on`. Setting `go_on` to false is
    // how a test tells the driver to stop.
    static BOOL WINAPI query_abort(LPVOID context, int) {
        auto* self = static_cast<DriverHost*>(context);
        ++self->abort_answers;
        return self->go_on;
    }

    HINSTANCE module_ = 0;
    const KYPRINTERDRIVER* table_ = nullptr;
    LPFNDEVMODE ext_ = nullptr;
};

}  // namespace print_test
