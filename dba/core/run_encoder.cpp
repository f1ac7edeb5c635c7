/*
 * Spaces are only counted; the next other byte or finish() turns the count into spaces or escapes
 * in the buffer, write() hands the buffer to the writer once it holds 16 KiB, and finish() adds
 * the NUL and hands over the rest.
 */
#include "core/run_encoder.h"

namespace dba {
namespace {

constexpr std::size_t kShortestRun = 4;
constexpr std::size_t kLongestRun = 0xFFFF;
constexpr std::size_t kFlushAt = 16 * 1024;

}  // namespace

void RunEncoder::emit_spaces() {
    if (pending_ < kShortestRun) {
        buffer_.append(pending_, ' ');
    } else {
        while (pending_ > 0) {
            // Each escape carries at most 65,535, so 65,537 spaces give ESC FF FF and then ESC 02
            // 00.
            std::size_t n = pending_ < kLongestRun ? pending_ : kLongestRun;
            buffer_.push_back('\x1B');
            buffer_.push_back(static_cast<char>(n & 0xFF));
            buffer_.push_back(static_cast<char>(n >> 8));
            pending_ -= n;
        }
    }
    pending_ = 0;
}

void RunEncoder::write(std::string_view text) {
    for (char c : text) {
        if (c == ' ') {
            ++pending_;
            continue;
        }
        if (pending_ > 0) emit_spaces();
        buffer_.push_back(c);
    }
    if (buffer_.size() >= kFlushAt) flush();
}

void RunEncoder::finish() {
    if (pending_ > 0) emit_spaces();
    buffer_.push_back('\0');
    flush();
}

void RunEncoder::flush() {
    if (buffer_.empty()) return;
    out_.append_data(buffer_.data(), buffer_.size());
    buffer_.clear();
}

}  // namespace dba
