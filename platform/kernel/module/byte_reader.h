// Reads little-endian values and zero-terminated texts from compiled
// resource data, never past its end.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kernel {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    // Each read answers false (and reads nothing) when the data ends first.
    bool byte(std::uint8_t& out);
    bool word(std::uint16_t& out);
    bool dword(std::uint32_t& out);
    // A text up to its zero byte, which is consumed.
    bool text(std::string& out);

    std::size_t position() const { return pos_; }
    bool at_end() const { return pos_ >= data_.size(); }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

}  // namespace kernel
