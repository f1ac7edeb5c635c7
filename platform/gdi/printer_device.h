// A printer behind a DC: the driver module loaded for it, the device the
// driver opened, the document in progress and the job's abort procedure.
//
// The DC holds it by shared pointer and every call into the driver holds
// another, so a DeleteDC from inside the abort procedure (which may dispatch
// the program's messages) only takes effect once the driver has returned.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kyx/printer_driver.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/region.h"
#include "win/gdi.h"
#include "win/print.h"

namespace gdi {

class PrinterDevice : public std::enable_shared_from_this<PrinterDevice> {
public:
    // Loads "<driver>.DRV", finds its table and opens the device. Answers
    // null when the driver is missing or broken or the device does not open.
    static std::shared_ptr<PrinterDevice> open(std::string_view driver, LPCSTR device, LPCSTR port,
                                               const DEVMODE* devmode, bool info_only);
    // Aborts an open document, closes the device and frees the module.
    ~PrinterDevice();
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    // The DC this device draws for (the abort procedure's argument).
    void set_hdc(HDC hdc) { hdc_ = hdc; }
    // The DC is gone: nothing more is drawn or sent.
    void detach() { detached_ = true; }
    // The process is ending: aborts an open document while the driver can.
    void detach_for_exit();
    HINSTANCE module() const { return module_; }
    bool info_only() const { return info_only_; }
    const KYPRINTERCAPS& caps() const { return caps_; }
    // The capabilities as GetDeviceCaps answers them.
    DeviceCaps device_caps() const;
    // The page in device units.
    Rect page() const { return {0, 0, caps_.cxPage, caps_.cyPage}; }

    // A font realised on the device: what the driver was given and answered.
    struct DeviceFont {
        LOGFONT log{};
        std::string face;
        std::string file;
        KYPRINTFONT font{};
        KYPRINTFONTMETRICS metrics{};
    };
    // Answers the device's realisation of `log` (heights in device units);
    // made and measured on first use, then kept.
    const DeviceFont& font(const LOGFONT& log);

    // True while drawing reaches the driver: a document is open, the device
    // is not inside a driver call or escape, and the DC is alive.
    bool accepts_drawing() const;
    // Drawing; `clip` is in device units. A failure of the driver aborts the
    // document, and the next NEWFRAME or ENDDOC answers its code.
    void text(int x, int y, const DeviceFont& font, std::string_view text, const int* dx,
              COLORREF colour, COLORREF background, const Region& clip);
    void line(Point a, Point b, const KYPRINTPEN& pen, const Region& clip);
    void rectangle(const Rect& r, const KYPRINTPEN* pen, const KYPRINTBRUSH* brush,
                   const Region& clip);

    // Escape on the DC.
    int escape(int number, int cb_input, LPCSTR input, void* output);

private:
    enum class Doc { None, Open, Failed };

    PrinterDevice() = default;
    static BOOL WINAPI query_abort(LPVOID context, int code);
    // Runs the program's abort procedure; answers false when it says stop.
    bool run_abort_proc(int code);
    // Aborts the open document through the driver.
    void abort_document();
    // Records a failed driver call during drawing.
    void fail(int code);
    bool supports(int number);
    int start_doc(int cb_input, LPCSTR input);
    int new_frame();
    int end_doc();

    HINSTANCE module_ = 0;
    const KYPRINTERDRIVER* driver_ = nullptr;
    KYPDEVICE device_ = nullptr;
    KYPRINTERCAPS caps_{};
    bool info_only_ = false;
    HDC hdc_ = 0;
    bool detached_ = false;
    int busy_ = 0;  // nesting of escapes and driver calls
    ABORTPROC abort_proc_ = nullptr;
    Doc doc_ = Doc::None;
    int failure_ = SP_ERROR;   // the code a failed document answers
    bool stop_asked_ = false;  // the abort procedure said stop during a driver call
    bool page_drawn_ = false;
    std::vector<std::unique_ptr<DeviceFont>> fonts_;
};

}  // namespace gdi
