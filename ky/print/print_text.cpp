/*
 * The print dialog's lines are fitted into KY_PRINT_TEXT_SIZE bytes through a format. Arguments
 * too long to fit are cut, and the cut is marked with "...": a title keeps its end, while a device
 * and a port keep their starts.
 */
#include "print/print_text.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kRoom = KY_PRINT_TEXT_SIZE - 1;
const std::string kEllipsis = "...";

// The characters the format leaves for its arguments: each "%s" takes none.
int room_for_arguments(LPCSTR format, int arguments) {
    // For "Printing %s" (11 characters, one argument), the room is kRoom - 9.
    return std::max(0, kRoom - (lstrlen(format) - 2 * arguments));
}

std::string keep_end(const std::string& text, int room) {
    if (static_cast<int>(text.size()) <= room) return text;
    // When the room cannot hold the ellipsis, the text is cut without one.
    if (room <= static_cast<int>(kEllipsis.size())) return text.substr(text.size() - room);
    return kEllipsis + text.substr(text.size() - (room - kEllipsis.size()));
}

std::string keep_start(const std::string& text, int room) {
    if (static_cast<int>(text.size()) <= room) return text;
    if (room <= static_cast<int>(kEllipsis.size())) return text.substr(0, room);
    return text.substr(0, room - kEllipsis.size()) + kEllipsis;
}

}  // namespace

void FormatTitleText(LPSTR out, LPCSTR format, LPCSTR title) {
    const std::string fitted = keep_end(title, room_for_arguments(format, 1));
    wsprintf(out, format, fitted.c_str());
}

void FormatDeviceText(LPSTR out, LPCSTR format, LPCSTR device, LPCSTR port) {
    const int room = room_for_arguments(format, 2);
    std::string first = device;
    std::string second = port;
    // With room 40, port "LPT1:" leaves the device max(20, 40-5) = 35 characters. A 30-character
    // port leaves max(20, 40-20) = 20.
    const int half = room / 2;
    // Each keeps what it needs while the other leaves it room; else half each.
    const int device_room =
        std::max(half, room - std::min(static_cast<int>(second.size()), room - half));
    first = keep_start(first, device_room);
    // The port gets whatever room the device left.
    second = keep_start(second, room - static_cast<int>(first.size()));
    wsprintf(out, format, first.c_str(), second.c_str());
}
