/*
 * Converts clipboard text between the programs' form and the desktop's, cutting each at its first
 * NUL and changing line ends around the character-set conversion.
 */
#include "platform/backend/sdl/clipboard_text.h"

#include "platform/kernel/strings/cp1252.h"

namespace backend {

namespace {

std::string_view up_to_nul(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

}  // namespace

std::string clipboard_to_desktop(std::string_view ansi) {
    ansi = up_to_nul(ansi);
    std::string lf;
    lf.reserve(ansi.size());
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        // Only the CR of a CR LF pair is dropped; a lone CR is kept, so "a\r\nb\rc" becomes
        // "a\nb\rc".
        if (ansi[i] == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n') continue;
        lf.push_back(ansi[i]);
    }
    return kernel::cp1252_to_utf8(lf);
}

std::string clipboard_from_desktop(std::string_view utf8) {
    std::string ansi = kernel::utf8_to_cp1252(up_to_nul(utf8));
    std::string crlf;
    crlf.reserve(ansi.size() + ansi.size() / 16);
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        char c = ansi[i];
        if (c == '\r') {
            crlf += "\r\n";
            // Skipping the LF after a CR keeps a CR LF pair from becoming two line ends.
            if (i + 1 < ansi.size() && ansi[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            crlf += "\r\n";
        } else {
            crlf.push_back(c);
        }
    }
    return crlf;
}

}  // namespace backend
