#pragma once
// The document model of a help file: topics made of blocks, blocks made of
// spans. Texts are in the platform's character set (Windows-1252), as the
// compiler wrote them, ready to be drawn.

#include <cstdint>
#include <string>
#include <vector>

namespace help {

enum class SpanKind : std::uint8_t {
    Text,   // plain text
    Jump,   // a hot spot that shows the topic `target`
    Popup,  // a hot spot that shows the topic `target` in a small window
};

struct Span {
    std::string text;
    bool bold = false;
    bool italic = false;
    SpanKind kind = SpanKind::Text;
    std::string target;  // context name of a jump or pop-up, empty for text

    bool operator==(const Span&) const = default;
};

enum class BlockKind : std::uint8_t {
    Heading,    // a line of larger bold text
    Paragraph,  // word-wrapped text
    Bullet,     // one item of a bulleted list
    KeyRow,     // one row of a two-or-more-column table of keys: `cells`
};

struct Block {
    BlockKind kind = BlockKind::Paragraph;
    std::vector<Span> spans;               // Heading, Paragraph, Bullet
    std::vector<std::vector<Span>> cells;  // KeyRow: one list of spans per cell

    bool operator==(const Block&) const = default;
};

struct Topic {
    std::string context;       // the name jumps and HELP_CONTEXT-style look-ups use
    std::uint32_t number = 0;  // context number for numeric look-ups, 0 when none
    std::string title;
    std::vector<std::string> keywords;  // in the keyword index's order and spelling
    std::string previous;               // context of the browse predecessor, empty at the start
    std::string next;                   // context of the browse successor, empty at the end
    std::vector<Block> blocks;

    bool operator==(const Topic&) const = default;
};

// One entry of the keyword index: a keyword and the contexts of its topics, in
// the order the topics appear in the file.
struct KeywordEntry {
    std::string keyword;
    std::vector<std::string> topics;

    bool operator==(const KeywordEntry&) const = default;
};

// A whole help document, as the compiler builds it and the reader gives it back.
struct Document {
    std::string title;                   // the file's title, shown in the viewer's caption
    std::string contents;                // context of the contents (index) topic
    std::vector<Topic> topics;           // in source order
    std::vector<KeywordEntry> keywords;  // sorted without regard to case

    bool operator==(const Document&) const = default;
};

}  // namespace help
