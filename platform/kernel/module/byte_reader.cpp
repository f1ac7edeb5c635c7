/*
 * Reads bounded values from a span, advancing a cursor only when a read succeeds. Words and dwords
 * are little-endian, and a dword is its low word followed by its high word.
 */
#include "platform/kernel/module/byte_reader.h"

namespace kernel {

bool ByteReader::byte(std::uint8_t& out) {
    if (pos_ + 1 > data_.size()) return false;
    out = data_[pos_++];
    return true;
}

bool ByteReader::word(std::uint16_t& out) {
    if (pos_ + 2 > data_.size()) return false;
    out = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
}

bool ByteReader::dword(std::uint32_t& out) {
    std::uint16_t lo = 0;
    std::uint16_t hi = 0;
    // All four bytes are checked first, so both word reads succeed and a short dword consumes
    // nothing.
    if (pos_ + 4 > data_.size()) return false;
    word(lo);
    word(hi);
    out = static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 16);
    return true;
}

bool ByteReader::text(std::string& out) {
    // Example: the bytes 'a', 'b', 0 give "ab" and advance the cursor by 3. Without a zero byte,
    // false is returned and the cursor stays where it was.
    for (std::size_t end = pos_; end < data_.size(); ++end) {
        if (data_[end] == 0) {
            out.assign(reinterpret_cast<const char*>(data_.data() + pos_), end - pos_);
            pos_ = end + 1;
            return true;
        }
    }
    return false;
}

}  // namespace kernel
