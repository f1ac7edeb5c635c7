// CUPS.DRV: a printer driver that sends each document to a CUPS queue (the
// device name) as a PDF job.
#include <memory>

#include "drivers/common/ext_device_mode.h"
#include "drivers/common/print_device.h"
#include "drivers/cups/cups_job_output.h"
#include "drivers/cups/cups_queues.h"
#include "win/library_module.h"

namespace {

// Adapts cups_queues::queue_papers to a plain function pointer for kInfo, passing `fallback`
// through.
std::vector<print_render::Paper> queue_papers(const std::string& device, std::string* fallback) {
    return cups_queues::queue_papers(device, fallback);
}

// The driver's description, shared by KyPrinterDriver, ExtDeviceMode and DeviceMode.
const print_driver::DriverInfo kInfo = {"CUPS", 0x0100, false, &queue_papers};

class QueueDestination : public print_driver::Destination {
public:
    // Held by reference: the device owns this destination through a unique_ptr, so the device
    // outlives it.
    explicit QueueDestination(print_driver::PrintDevice& device) : device_(device) {}

    // Options are read when the document starts, so a SETCOPYCOUNT escape before start_doc still
    // sets the job's copies; an empty document name becomes "Untitled".
    print_render::Output* begin(const std::string& name, int* error) override {
        cups_queues::JobOptions options;
        options.copies = device_.settings.copies;
        options.media = device_.settings.paper.media;
        options.landscape = device_.settings.landscape;
        job_ = std::make_unique<cups_queues::JobOutput>();
        if (!job_->begin(device_.device, name.empty() ? "Untitled" : name, options)) {
            // The failed job is dropped so that end and abandon find no job.
            job_.reset();
            *error = SP_ERROR;
            return nullptr;
        }
        return job_.get();
    }

    // Without a job this answers SP_ERROR; the job is released whether or not finish succeeds.
    int end() override {
        bool ok = job_ && job_->finish();
        job_.reset();
        return ok ? 1 : SP_ERROR;
    }

    void abandon() override {
        // Cancelling on the server keeps any part of a document already sent from printing.
        if (job_) job_->cancel();
        job_.reset();
    }

private:
    print_driver::PrintDevice& device_;
    std::unique_ptr<cups_queues::JobOutput> job_;
};

std::unique_ptr<print_driver::Destination> make_destination(print_driver::PrintDevice& device) {
    return std::make_unique<QueueDestination>(device);
}

}  // namespace

const KYPRINTERDRIVER* WINAPI KyPrinterDriver(DWORD version) {
    // Only the exact table version is served; any other version gets null.
    if (version != KY_PRINTER_DRIVER_VERSION) return nullptr;
    return print_driver::driver_table(&kInfo, &make_destination);
}

int WINAPI ExtDeviceMode(HWND hwnd, HINSTANCE driver, LPDEVMODE output, LPSTR device, LPSTR,
                         LPDEVMODE input, LPSTR profile, WORD mode) {
    return print_driver::ext_device_mode(kInfo, hwnd, driver, output, device, input, profile, mode);
}

void WINAPI DeviceMode(HWND hwnd, HINSTANCE driver, LPSTR device, LPSTR) {
    print_driver::device_mode(kInfo, hwnd, driver, device);
}

namespace {

const KY_MODULE_EXPORT cups_exports[] = {
    KY_EXPORT(KyPrinterDriver, 1),
    KY_EXPORT(ExtDeviceMode, 2),
    KY_EXPORT(DeviceMode, 3),
};

}  // namespace

KY_MODULE(CUPS, cups_exports);
