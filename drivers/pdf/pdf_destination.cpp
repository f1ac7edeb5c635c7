/*
 * Decides where PDF.DRV puts each document and writes it there through a FileOutput. begin picks
 * the target from the device's port: the Print To File dialog for "FILE:" or for a port that names
 * no place when no folder is set, otherwise the path the port or the setup folder names. end then
 * commits the temporary file, either replacing a named file or numbering a new one after the
 * document. abandon drops the output, whose destructor removes the temporary file.
 */
#include "drivers/pdf/pdf_destination.h"

#include <strings.h>

#include "drivers/pdf/output_names.h"
#include "drivers/pdf/print_to_file.h"
#include "drivers/render/file_output.h"

namespace pdf_driver {

namespace {

// "FILE:", "LPT1:", "PDF:", "": a port that names no place (a drive such as
// "D:" names its current folder).
bool names_no_place(const std::string& port) {
    // A bare name of two to five characters followed by ':', with no slash, counts as no place;
    // "D:" is too short and is treated as a folder.
    return port.empty() || (port.back() == ':' && port.find_first_of("\\/") == std::string::npos &&
                            port.size() >= 3 && port.size() <= 6);
}

class FileDestination : public print_driver::Destination {
public:
    explicit FileDestination(print_driver::PrintDevice& device) : device_(device) {}

    print_render::Output* begin(const std::string& name, int* error) override {
        file_name_ = file_name_for(name);
        const std::string& port = device_.port;
        Target target;
        // The comparison ignores case, so "file:" also opens the dialog.
        if (strcasecmp(port.c_str(), "FILE:") == 0 ||
            (names_no_place(port) && device_.settings.folder.empty())) {
            if (!ask_output_file(device_.driver, file_name_, &target)) {
                *error = SP_USERABORT;
                return nullptr;
            }
            // The dialog has already confirmed replacing an existing file.
            replace_ = true;
        } else {
            target = resolve(names_no_place(port) ? device_.settings.folder : port);
            // A port that names a file replaces it; one that names a folder gets numbered document
            // names.
            replace_ = !target.file.empty();
        }
        if (target.folder.empty()) {
            *error = SP_ERROR;
            return nullptr;
        }
        target_ = target;
        output_ = std::make_unique<print_render::FileOutput>();
        if (!output_->open(target.folder)) {
            *error = output_->error() == ENOSPC ? SP_OUTOFDISK : SP_ERROR;
            output_.reset();
            return nullptr;
        }
        return output_.get();
    }

    int end() override {
        if (!output_) return SP_ERROR;
        if (replace_) {
            // true lets the rename overwrite the named file.
            if (!output_->commit(target_.folder + "/" + target_.file, true)) return failure();
        } else {
            // Named after the document, numbered past every file already there.
            for (int n = 1;; ++n) {
                // A commit with replace false that finds the name taken fails with error() still
                // 0, so the loop goes on to "Query1-2.pdf", "Query1-3.pdf" and so on; a real error
                // or the 9999th attempt ends it.
                if (output_->commit(target_.folder + "/" + numbered(file_name_, n), false)) break;
                if (output_->error() || n >= 9999) return failure();
            }
        }
        output_.reset();
        return 1;
    }

    // Resetting destroys the FileOutput, whose destructor discards the temporary file.
    void abandon() override { output_.reset(); }

private:
    // Reads the error before reset destroys the output that holds it.
    int failure() {
        int code = output_->error() == ENOSPC ? SP_OUTOFDISK : SP_ERROR;
        output_.reset();
        return code;
    }

    print_driver::PrintDevice& device_;
    std::unique_ptr<print_render::FileOutput> output_;
    Target target_;
    std::string file_name_;
    bool replace_ = false;
};

}  // namespace

std::unique_ptr<print_driver::Destination> make_destination(print_driver::PrintDevice& device) {
    return std::make_unique<FileDestination>(device);
}

}  // namespace pdf_driver
