/*
 * Turns a Document into one compiled byte image. A Writer first maps each topic's case-folded
 * context to its position, so every later reference (hot spots, browse links, keywords, the
 * contents) is stored as a 4-byte topic index and an unknown name throws. Topics and keywords are
 * then encoded into five separate buffers: a shared string pool, topic records, keyword records,
 * keyword references and block text. Finally a header is built with each buffer's offset and
 * count, the buffers are appended in that same order, and the checksum is sealed last.
 */
#include "help_writer.h"

#include <map>
#include <stdexcept>
#include <string>

#include "crc32.h"
#include "file_layout.h"
#include "text_case.h"

namespace help {

namespace {

namespace L = layout;

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void set32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// All five buffers grow in step with the walk over the document; offsets stored in records are
// positions within the strings buffer, not within the final file.
struct Writer {
    const Document& doc;
    // Keys are folded so that look-ups ignore case; std::less<> allows heterogeneous look-up.
    std::map<std::string, std::uint32_t, std::less<>> index;  // folded context -> topic
    std::vector<std::uint8_t> strings, topics, keywords, refs, text;
    std::size_t block_count = 0, span_count = 0;

    static std::string folded(std::string_view s) {
        std::string f(s);
        for (char& c : f)
            c = static_cast<char>(fold_case(static_cast<unsigned char>(c)));
        return f;
    }

    std::uint32_t topic_of(const std::string& context, const char* what) const {
        auto it = index.find(folded(context));
        if (it == index.end())
            throw std::invalid_argument(std::string(what) + " names no topic: '" + context + "'");
        return it->second;
    }

    // Writes a (pool offset, length) pair into `out` and appends the bytes to the shared pool, so
    // equal strings are stored twice. The error message quotes at most 40 characters.
    void put_string(std::vector<std::uint8_t>& out, const std::string& s, std::size_t max) {
        if (s.size() > max) throw std::invalid_argument("text too long: '" + s.substr(0, 40) + "'");
        put32(out, static_cast<std::uint32_t>(strings.size()));
        put32(out, static_cast<std::uint32_t>(s.size()));
        strings.insert(strings.end(), s.begin(), s.end());
    }

    void put_text(const std::string& s) {
        for (char c : s) {
            // Only bytes of 0x20 and above reach the text stream.
            if (static_cast<unsigned char>(c) < 0x20)
                throw std::invalid_argument("control character in text");
            text.push_back(static_cast<std::uint8_t>(c));
        }
    }

    // `attributes` is the look in force, which lasts to the end of the block.
    void put_spans(const std::vector<Span>& spans, std::uint8_t& attributes) {
        span_count += spans.size();
        for (const Span& span : spans) {
            std::uint8_t want = static_cast<std::uint8_t>((span.bold ? L::kBold : 0) |
                                                          (span.italic ? L::kItalic : 0));
            // An attribute change is written only when the look differs from the one in force:
            // spans bold, bold, plain give one change to bold before the first and one back to 0
            // before the third.
            if (want != attributes) {
                text.push_back(L::kAttributes);
                text.push_back(want);
                attributes = want;
            }
            // A hot spot is written as a marker, the target's topic index, its text, then an end
            // marker; plain text has neither.
            if (span.kind != SpanKind::Text) {
                text.push_back(span.kind == SpanKind::Jump ? L::kJump : L::kPopup);
                put32(text, topic_of(span.target, "a hot spot"));
            }
            put_text(span.text);
            if (span.kind != SpanKind::Text) text.push_back(L::kHotEnd);
        }
    }

    void put_topic(const Topic& topic) {
        // Measured from here so the record can store this topic's text length; text and topic
        // records are appended in the same topic order.
        std::size_t start = text.size();
        if (topic.blocks.size() > L::kMaxBlocksPerTopic)
            throw std::invalid_argument("too many blocks in topic '" + topic.context + "'");
        block_count += topic.blocks.size();
        for (const Block& block : topic.blocks) {
            text.push_back(L::kBlock);
            text.push_back(static_cast<std::uint8_t>(block.kind));
            // The look starts plain in each block and carries across the cells of a key row.
            std::uint8_t attributes = 0;
            if (block.kind == BlockKind::KeyRow) {
                if (block.cells.empty() || block.cells.size() > L::kMaxCells)
                    throw std::invalid_argument("bad key-table row in '" + topic.context + "'");
                for (std::size_t i = 0; i < block.cells.size(); ++i) {
                    // Cells are separated, not terminated, so n cells give n-1 separators.
                    if (i > 0) text.push_back(L::kCell);
                    put_spans(block.cells[i], attributes);
                }
            } else {
                put_spans(block.spans, attributes);
            }
            text.push_back(L::kEnd);
        }
        put_string(topics, topic.context, L::kMaxContext);
        put_string(topics, topic.title, L::kMaxString);
        put32(topics, topic.number);
        // Browse links are optional; an empty name becomes kNone instead of a look-up.
        put32(topics, topic.previous.empty() ? L::kNone : topic_of(topic.previous, "browse"));
        put32(topics, topic.next.empty() ? L::kNone : topic_of(topic.next, "browse"));
        put32(topics, static_cast<std::uint32_t>(text.size() - start));
    }
};

}  // namespace

void seal_checksum(std::span<std::uint8_t> bytes) {
    // Too short to hold the checksum field, so it is left alone.
    if (bytes.size() < L::kHeaderSize) return;
    // Zeroing first makes the CRC cover the file with an empty checksum field, which a checker can
    // reproduce.
    set32(bytes, L::kChecksumAt, 0);
    set32(bytes, L::kChecksumAt, crc32(bytes));
}

std::vector<std::uint8_t> write_help_file(const Document& doc) {
    Writer w{doc, {}, {}, {}, {}, {}, {}, 0, 0};
    if (doc.topics.empty() || doc.topics.size() > L::kMaxTopics)
        throw std::invalid_argument("a help file holds 1 to 65535 topics");
    // Contexts that differ only in case collide here and are rejected.
    for (std::size_t i = 0; i < doc.topics.size(); ++i)
        if (!w.index.emplace(Writer::folded(doc.topics[i].context), i).second)
            throw std::invalid_argument("two topics named '" + doc.topics[i].context + "'");
    std::uint32_t contents = w.topic_of(doc.contents, "the contents");

    std::vector<std::uint8_t> title_ref;
    // Built before any topic so the file title is the first string in the pool.
    w.put_string(title_ref, doc.title, L::kMaxString);
    for (const Topic& topic : doc.topics)
        w.put_topic(topic);
    for (std::size_t i = 0; i < doc.keywords.size(); ++i) {
        const KeywordEntry& entry = doc.keywords[i];
        // Requires strictly increasing order without regard to case, which also rejects duplicate
        // keywords such as "Print" after "print".
        if (i > 0 && compare_without_case(doc.keywords[i - 1].keyword, entry.keyword) >= 0)
            throw std::invalid_argument("keywords out of order at '" + entry.keyword + "'");
        w.put_string(w.keywords, entry.keyword, L::kMaxKeyword);
        // Records hold only a count; each keyword's references follow those of the keyword before
        // it in the refs buffer.
        put32(w.keywords, static_cast<std::uint32_t>(entry.topics.size()));
        for (const std::string& context : entry.topics)
            put32(w.refs, w.topic_of(context, "a keyword"));
    }

    // Limits are checked after encoding, since reference, block and span totals are known only
    // then.
    if (doc.keywords.size() > L::kMaxKeywords || w.refs.size() / 4 > L::kMaxRefs)
        throw std::invalid_argument("too many keywords or keyword references");
    if (w.block_count > L::kMaxBlocks || w.span_count > L::kMaxSpans)
        throw std::invalid_argument("too much text: too many blocks or pieces of text");

    std::vector<std::uint8_t> out(L::kMagic, L::kMagic + sizeof L::kMagic);
    put16(out, L::kVersion);
    put16(out, static_cast<std::uint16_t>(L::kHeaderSize));
    put32(out, 0);  // file size
    put32(out, 0);  // checksum
    out.insert(out.end(), title_ref.begin(), title_ref.end());
    put32(out, contents);
    // Sections are laid out contiguously after the header, each starting where the previous one
    // ended.
    std::size_t at = L::kHeaderSize;
    auto section = [&](const std::vector<std::uint8_t>& bytes, std::size_t count) {
        put32(out, static_cast<std::uint32_t>(at));
        put32(out, static_cast<std::uint32_t>(count));
        at += bytes.size();
    };
    section(w.strings, w.strings.size());
    section(w.topics, doc.topics.size());
    section(w.keywords, doc.keywords.size());
    section(w.refs, w.refs.size() / 4);
    section(w.text, w.text.size());
    for (const auto* part : {&w.strings, &w.topics, &w.keywords, &w.refs, &w.text})
        out.insert(out.end(), part->begin(), part->end());
    if (out.size() > 16u << 20) throw std::invalid_argument("the help file would exceed 16 MiB");
    set32(out, 12, static_cast<std::uint32_t>(out.size()));
    seal_checksum(out);
    return out;
}

}  // namespace help
