// Where the bytes of a printed document go: a file, a print queue.
#pragma once

#include <cstddef>

namespace print_render {

class Output {
public:
    virtual ~Output() = default;
    // Takes the next bytes of the document; answers false when they could
    // not be kept (error() then answers why).
    virtual bool write(const unsigned char* data, std::size_t size) = 0;
    // The host error number of the first failure (ENOSPC for a full disk),
    // or 0.
    int error() const { return error_; }

protected:
    void fail(int error) {
        if (!error_) error_ = error ? error : -1;
    }

private:
    int error_ = 0;
};

}  // namespace print_render
