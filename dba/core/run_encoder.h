#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/response_writer.h"

namespace dba {

// Writes result text into the open record of a response: every run of four or
// more spaces becomes ESC (0x1B) and a 16-bit little-endian count (runs over
// 65,535 spaces take several escapes); shorter runs stay spaces, since an
// escape would not be shorter. The text must hold no ESC and no NUL of its own.
class RunEncoder {
public:
    // Takes the writer whose open record receives the text.
    explicit RunEncoder(ResponseWriter& out) : out_(out) {}
    // Drops what is still held: only finish() completes the text, so an
    // abandoned text never leaks into records written after it.
    ~RunEncoder() = default;
    RunEncoder(const RunEncoder&) = delete;
    RunEncoder& operator=(const RunEncoder&) = delete;

    // Appends text (Windows-1252, no ESC, no NUL).
    void write(std::string_view text);
    // Appends n spaces.
    void spaces(std::size_t n) { pending_ += n; }
    // Appends the terminating NUL.
    void finish();
    // Hands the bytes held so far to the writer; a pending run of spaces
    // stays pending, so that a run is never split.
    void flush();

private:
    // Writes the pending spaces as they are or as escapes, and clears them.
    void emit_spaces();

    ResponseWriter& out_;
    std::string buffer_;
    std::size_t pending_ = 0;
};

}  // namespace dba
