#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dba {

// The rows of one result set, written once and then read once from the start.
// They stay in memory up to a limit; a larger set goes on to an unnamed
// temporary file (in the folder given, or the system's temporary folder),
// so that no set has to fit in memory.
class RowSpool {
public:
    static constexpr std::size_t kMemoryLimit = 8 << 20;

    explicit RowSpool(std::string dir, std::size_t memory_limit = kMemoryLimit);
    ~RowSpool();
    RowSpool(const RowSpool&) = delete;
    RowSpool& operator=(const RowSpool&) = delete;

    // Adds bytes at the end; false (and error()) when they could not be kept.
    bool append(std::string_view bytes);
    // Ends the writing; the reading starts at the first byte. False (and
    // error()) when what was written cannot be read back.
    bool rewind();
    // The next byte, or -1 at the end (or on a read error, see error()).
    int get() {
        if (at_ < buffer_.size()) return static_cast<unsigned char>(buffer_[at_++]);
        return refill() ? static_cast<unsigned char>(buffer_[at_++]) : -1;
    }
    // The next `size` bytes into `out`; false when fewer are left.
    bool read(char* out, std::size_t size);

    const std::string& error() const { return error_; }
    // Whether the rows went on to a file.
    bool on_file() const { return fd_ >= 0; }

private:
    bool spill();
    bool flush();
    bool refill();

    std::string dir_;
    std::size_t memory_limit_;
    std::string buffer_;
    std::size_t at_ = 0;
    int fd_ = -1;
    std::string error_;
};

}  // namespace dba
