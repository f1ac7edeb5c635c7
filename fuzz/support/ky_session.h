// KY as far as its answers from the Database Administrator need it: its task
// (data segment, application state, string table), a frame, an MDI client
// stand-in and one pad made like KY's ("Dialog" with one multi-line edit
// control), with files in the sandbox's home (C:\).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "windows.h"

namespace fuzz {

class KySession {
public:
    static KySession& get();

    HWND pad() const { return pad_; }
    // Gives the pad `text`, unchanged and without a selection.
    void reset_pad(const std::string& text) const;
    // The pad's whole text.
    std::string pad_text() const;
    // Writes the bytes to C:\RESPONSE.TMP and opens it for reading.
    HFILE open_response(const std::uint8_t* data, std::size_t size) const;
    // Dispatches whatever the program has waiting (painting, posted messages).
    void pump() const;

private:
    KySession();
    HWND pad_ = 0;
};

}  // namespace fuzz
