// Resource type numbers and the binary layout of compiled resources.
//
// The resource compiler (tools/rc) writes, and the loaders in this folder
// read, the compact 16-bit layouts of the period. All numbers are
// little-endian; a "text" is a sequence of bytes ended by a zero byte.
//
//   String table (type 6): strings are kept in blocks of 16; string n lives in
//     block (n / 16) + 1 at index n % 16. A block is 16 entries, each a length
//     byte followed by that many bytes (no terminator); an absent string has
//     length 0.
//
//   Menu (type 4): WORD version (0), WORD header size (0), then the item list
//     of the menu bar. Each item is WORD flags (MF_*), then for an ordinary
//     item WORD command, then its text; a popup item (MF_POPUP) has no command
//     and is followed by its own item list. MF_END marks the last item of each
//     list. A separator is an ordinary item with flags 0, command 0 and an
//     empty text.
//
//   Accelerators (type 9): entries of 5 bytes: BYTE flags (FVIRTKEY,
//     FNOINVERT, FSHIFT, FCONTROL, FALT), WORD key, WORD command. The last
//     entry carries 0x80 in its flags.
//
//   Icon (type 3): one 32 x 32 image of 16 colours as a device-independent
//     bitmap: a 40-byte header (size 40, width 32, height 64 for the colour
//     image and the mask together, 1 plane, 4 bits per pixel, no compression,
//     image size 640, resolution 0, 16 colours used, 0 important), 16 palette
//     entries of 4 bytes (blue, green, red, 0), the colour image (32 rows of
//     16 bytes, bottom row first, two pixels a byte, high nibble first) and
//     the mask (32 rows of 4 bytes, bottom row first, high bit first; 1 marks
//     a transparent pixel).
//
//   Dialog (type 5): DWORD style, BYTE number of controls, WORD x, y, cx, cy,
//     the menu (a byte 0 for none, 0xFF and a WORD for a number, else a text),
//     the window class (a text, empty for the dialog class), the caption (a
//     text), and with DS_SETFONT a WORD point size and the face name (a text).
//     Then each control: WORD x, y, cx, cy, WORD id, DWORD style, the class (a
//     byte 0x80..0x85 for a predefined class, else a text), the text (0xFF and
//     a WORD for a number, else a text), and a BYTE count of creation bytes
//     followed by those bytes.
//
//   Other types hold the bytes given in the script unchanged.
#pragma once

#include <cstdint>

#pragma GCC visibility push(default)

namespace kernel::rt {

constexpr std::uint16_t kCursor = 1;
constexpr std::uint16_t kBitmap = 2;
constexpr std::uint16_t kIcon = 3;
constexpr std::uint16_t kMenu = 4;
constexpr std::uint16_t kDialog = 5;
constexpr std::uint16_t kString = 6;
constexpr std::uint16_t kFontDir = 7;
constexpr std::uint16_t kFont = 8;
constexpr std::uint16_t kAccelerator = 9;
constexpr std::uint16_t kRcData = 10;
constexpr std::uint16_t kGroupCursor = 12;
constexpr std::uint16_t kGroupIcon = 14;
constexpr std::uint16_t kNameTable = 15;

}  // namespace kernel::rt

#pragma GCC visibility pop
