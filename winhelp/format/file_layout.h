#pragma once
// The layout of a compiled help file. All numbers are little-endian.
//
//   header (72 bytes)
//     0  magic "KYHLP" 0x1A 0x0D 0x0A
//     8  u16 version, u16 header size (72)
//    12  u32 file size
//    16  u32 CRC-32 of the whole file, computed with these four bytes as zero
//    20  u32 title offset, u32 title length (in the string section)
//    28  u32 index of the contents topic
//    32  strings:  u32 offset, u32 length in bytes
//    40  topics:   u32 offset, u32 count  (32-byte records)
//    48  keywords: u32 offset, u32 count  (12-byte records, sorted without regard to case)
//    56  refs:     u32 offset, u32 count  (u32 topic indexes: the topics of each keyword)
//    64  text:     u32 offset, u32 length in bytes
//   the five sections, in that order, one after the other, ending at the file's end.
//
// A topic record: context (u32 offset, u32 length), title (offset, length),
// u32 context number, u32 previous topic, u32 next topic (kNone when none),
// u32 length of its text. Topics' texts follow each other in the text section.
// A keyword record: keyword (offset, length), u32 count of its refs; keywords'
// refs follow each other in the refs section. Strings are referenced once
// each at most: their lengths add up to no more than the string section.
//
// A topic's text is a sequence of blocks, each
//   kBlock kind  ...content...  kEnd
// where the content is text bytes (0x20 and above) and codes:
//   kAttributes bits   bold (1) and italic (2) for the text that follows
//   kJump u32 topic / kPopup u32 topic ... kHotEnd   a hot spot
//   kCell              the start of the next cell of a key-table row

#include <cstddef>
#include <cstdint>

namespace help::layout {

inline constexpr unsigned char kMagic[8] = {'K', 'Y', 'H', 'L', 'P', 0x1A, 0x0D, 0x0A};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 72;
inline constexpr std::size_t kChecksumAt = 16;
inline constexpr std::size_t kTopicRecord = 32;
inline constexpr std::size_t kKeywordRecord = 12;
inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Codes of the text section.
inline constexpr std::uint8_t kEnd = 0x00;
inline constexpr std::uint8_t kBlock = 0x01;
inline constexpr std::uint8_t kCell = 0x02;
inline constexpr std::uint8_t kAttributes = 0x03;
inline constexpr std::uint8_t kJump = 0x04;
inline constexpr std::uint8_t kPopup = 0x05;
inline constexpr std::uint8_t kHotEnd = 0x06;
inline constexpr std::uint8_t kBold = 1;
inline constexpr std::uint8_t kItalic = 2;

// Bounds that keep a hostile file from costing more than a real one could
// (texts are copied into the document: a keyword once per topic it names, a
// context once per hot spot that names it).
inline constexpr std::size_t kMaxTopics = 65535;
inline constexpr std::size_t kMaxKeywords = 65535;
inline constexpr std::size_t kMaxRefs = 65536;
inline constexpr std::size_t kMaxContext = 64;
inline constexpr std::size_t kMaxKeyword = 255;
inline constexpr std::size_t kMaxString = 4096;
inline constexpr std::size_t kMaxBlocksPerTopic = 4096;
inline constexpr std::size_t kMaxBlocks = 65536;
inline constexpr std::size_t kMaxCells = 8;
inline constexpr std::size_t kMaxSpans = 65536;

}  // namespace help::layout
