/*
 * Compiles the text form of an icon into a 40-byte bitmap header, a 16-entry palette, the 4-bit
 * colour pixels and a 1-bit mask. Rows are first checked and gathered top row first. Both pixel
 * planes are then written bottom row first, which is how a device-independent bitmap stores its
 * rows. A '.' pixel becomes colour 0 with its mask bit set; a hexadecimal digit leaves its mask
 * bit clear.
 */
#include "tools/rc/icon_text.h"

#include <array>
#include <cctype>
#include <sstream>

#include "tools/rc/byte_writer.h"
#include "tools/rc/rc_error.h"

namespace rc {

namespace {

// The icon's width and height in pixels; the row checks and every image size below are derived
// from it.
constexpr int kSize = 32;

// The 16 standard colours as 0xRRGGBB, in index order.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

}  // namespace

std::vector<std::uint8_t> IconText::compile(const std::string& text, const std::string& file) {
    std::istringstream in(text);
    std::string line;
    int line_number = 0;
    std::vector<std::string> rows;
    while (std::getline(in, line)) {
        ++line_number;
        // Strips the carriage return of a CRLF line, so files with either line ending compile
        // alike.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const auto last = line.find_last_not_of(" \t");
        line = line.substr(first, last - first + 1);
        if (static_cast<int>(line.size()) != kSize)
            throw RcError(file, line_number,
                          "icon row has " + std::to_string(line.size()) + " pixels, not 32");
        for (char c : line) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '.')
                throw RcError(file, line_number,
                              std::string("icon pixel '") + c + "' is neither 0-F nor '.'");
        }
        // Checked before the push, so the error names the line of the first surplus row.
        if (static_cast<int>(rows.size()) == kSize)
            throw RcError(file, line_number, "icon has more than 32 rows");
        rows.push_back(line);
    }
    if (static_cast<int>(rows.size()) != kSize)
        throw RcError(file, line_number,
                      "icon has " + std::to_string(rows.size()) + " rows, not 32");

    ByteWriter out;
    out.dword(40);
    out.dword(kSize);
    // The height is doubled because the header describes the colour image and the mask stacked
    // together: 64 for a 32-pixel icon.
    out.dword(2 * kSize);
    out.word(1);
    out.word(4);
    out.dword(0);
    // Image size: 32*32/2 = 512 bytes of 4-bit pixels plus 32*32/8 = 128 bytes of mask, 640 in
    // all.
    out.dword(kSize * kSize / 2 + kSize * kSize / 8);
    out.dword(0);
    out.dword(0);
    out.dword(16);
    out.dword(0);
    for (std::uint32_t c : kPalette) {
        // Each palette entry is written as blue, green, red, then a zero byte.
        out.byte(static_cast<std::uint8_t>(c & 0xFF));
        out.byte(static_cast<std::uint8_t>((c >> 8) & 0xFF));
        out.byte(static_cast<std::uint8_t>((c >> 16) & 0xFF));
        out.byte(0);
    }
    auto index = [](char c) -> std::uint8_t {
        if (c == '.') return 0;
        return static_cast<std::uint8_t>(std::stoi(std::string(1, c), nullptr, 16));
    };
    for (int row = kSize - 1; row >= 0; --row) {
        // Two pixels go in each byte, the left pixel in the high nibble: a row starting "9C"
        // starts with the byte 0x9C.
        for (int col = 0; col < kSize; col += 2)
            out.byte(static_cast<std::uint8_t>((index(rows[row][col]) << 4) |
                                               index(rows[row][col + 1])));
    }
    for (int row = kSize - 1; row >= 0; --row) {
        for (int col = 0; col < kSize; col += 8) {
            std::uint8_t bits = 0;
            for (int b = 0; b < 8; ++b) {
                // The leftmost pixel of each group of eight is the most significant bit:
                // ".0......" gives 0xBF.
                if (rows[row][col + b] == '.') bits |= static_cast<std::uint8_t>(0x80 >> b);
            }
            out.byte(bits);
        }
    }
    return out.bytes();
}

}  // namespace rc
