// A document written to a file safely: into a temporary file in the folder
// it is meant for, flushed to the disk and renamed at the end, so that no
// half-written file ever stands under the final name. Unless committed, the
// temporary file is removed.
#pragma once

#include <string>

#include "drivers/render/output.h"

namespace print_render {

class FileOutput : public Output {
public:
    FileOutput() = default;
    ~FileOutput() override;
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    // Makes the temporary file in `folder`; answers false (error() set) when
    // it cannot be made.
    bool open(const std::string& folder);
    bool write(const unsigned char* data, std::size_t size) override;
    // Flushes the file and gives it its final name `path` (in the same
    // folder). With `replace` false an existing file of that name is kept
    // and the answer is false with error() still 0, the temporary file
    // staying ready for another name. Answers success.
    bool commit(const std::string& path, bool replace);
    // Removes the temporary file (nothing when committed).
    void discard();

    const std::string& temporary_path() const { return temporary_; }

private:
    bool flush_and_close();

    std::string temporary_;
    int fd_ = -1;
    bool closed_ = false;
};

}  // namespace print_render
