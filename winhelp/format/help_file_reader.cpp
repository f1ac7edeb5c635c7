/*
 * Turns a help file's bytes into a Document and refuses the file at the first inconsistency it
 * finds. open reads the whole file under a size cap and hands it to parse. parse runs Reader::read
 * and turns each of its three kinds of thrown refusal into one sentence for the user. read checks
 * the header and the checksum, then the five sections in file order, then the topics, their texts
 * and the keywords. It reads every topic's name before any text, because hot spots and browse
 * links name topics by index and store their context names.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "crc32.h"
#include "file_layout.h"
#include "help_file.h"

namespace help {

namespace {

namespace L = layout;

// A refusal: the reason, completed into a sentence by parse().
struct Damage {
    // Points at a string literal; parse copies it into the message.
    const char* reason;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    Document read() {
        // A file too short to hold the magic counts as not a help file; a matching magic with a
        // short header counts as damaged.
        if (bytes_.size() < 8 || std::memcmp(bytes_.data(), L::kMagic, 8) != 0) throw NotHelp{};
        if (bytes_.size() < L::kHeaderSize) throw Damage{"it is cut short"};
        std::uint16_t version = u16(8);
        if (version != L::kVersion) throw NewerVersion{version};
        if (u16(10) != L::kHeaderSize) throw Damage{"its header is wrong"};
        if (u32(12) != bytes_.size()) throw Damage{"its length is not the length it records"};
        // The checksum covers the whole file with its own four bytes zeroed, so it is computed
        // over a copy rather than the caller's bytes.
        std::vector<std::uint8_t> copy(bytes_.begin(), bytes_.end());
        std::memset(copy.data() + L::kChecksumAt, 0, 4);
        if (crc32(copy) != u32(L::kChecksumAt)) throw Damage{"its checksum does not match"};

        // Each section must start exactly where the previous one ended, the first right after the
        // 72-byte header, and the last must end at the file's end.
        std::size_t at = L::kHeaderSize;
        strings_ = section(32, 1, at);
        topics_ = section(40, L::kTopicRecord, at);
        keywords_ = section(48, L::kKeywordRecord, at);
        refs_ = section(56, 4, at);
        text_ = section(64, 1, at);
        if (at != bytes_.size()) throw Damage{"it has bytes after its last section"};

        // section() multiplies counts by the record size, so topics_.size() is an exact multiple
        // of 32 here.
        std::size_t topic_count = topics_.size() / L::kTopicRecord;
        if (topic_count == 0 || topic_count > L::kMaxTopics)
            throw Damage{"it holds no topics, or too many"};
        Document doc;
        doc.title = string(20, L::kMaxString);
        std::uint32_t contents = u32(28);
        if (contents >= topic_count) throw Damage{"its contents topic is missing"};

        doc.topics.resize(topic_count);
        // This first pass reads only names, so that the second pass can turn browse links and
        // hot-spot targets into the context names of topics that come later in the file.
        for (std::size_t i = 0; i < topic_count; ++i) {
            std::size_t r = topics_.offset + i * L::kTopicRecord;
            doc.topics[i].context = string(r, L::kMaxContext);
            if (doc.topics[i].context.empty()) throw Damage{"a topic has no name"};
            doc.topics[i].title = string(r + 8, L::kMaxString);
            doc.topics[i].number = u32(r + 16);
        }
        std::size_t text_at = text_.offset;
        for (std::size_t i = 0; i < topic_count; ++i) {
            std::size_t r = topics_.offset + i * L::kTopicRecord;
            Topic& topic = doc.topics[i];
            topic.previous = neighbour(doc, u32(r + 20));
            topic.next = neighbour(doc, u32(r + 24));
            std::uint32_t length = u32(r + 28);
            // The length is compared with the room left in the section rather than added to
            // text_at. Topic texts are consecutive, so each length moves text_at on to the next
            // one.
            if (length > text_.offset + text_.size() - text_at)
                throw Damage{"a topic's text runs past its section"};
            read_blocks(doc, topic, text_at, text_at + length);
            text_at += length;
        }
        if (text_at != text_.offset + text_.size()) throw Damage{"it has text outside every topic"};
        // The contents topic is kept by its context name, not by its index.
        doc.contents = doc.topics[contents].context;

        std::size_t keyword_count = keywords_.size() / L::kKeywordRecord;
        if (keyword_count > L::kMaxKeywords || refs_.size() / 4 > L::kMaxRefs)
            throw Damage{"it has too many keywords"};
        std::size_t ref_at = refs_.offset;
        const std::size_t refs_end = refs_.offset + refs_.size();
        doc.keywords.resize(keyword_count);
        for (std::size_t k = 0; k < keyword_count; ++k) {
            std::size_t r = keywords_.offset + k * L::kKeywordRecord;
            KeywordEntry& entry = doc.keywords[k];
            entry.keyword = string(r, L::kMaxKeyword);
            if (entry.keyword.empty()) throw Damage{"it has an empty keyword"};
            // Keywords must rise strictly without regard to case, so two keywords that differ only
            // in case are refused; HelpFile's binary searches depend on this order.
            if (k > 0 && compare_without_case(doc.keywords[k - 1].keyword, entry.keyword) >= 0)
                throw Damage{"its keywords are out of order"};
            std::uint32_t count = u32(r + 8);
            // Refs are used up in keyword order from ref_at. For example, with 10 refs left, a
            // count of 11 is refused before any ref is read.
            if (count > (refs_end - ref_at) / 4)
                throw Damage{"a keyword's topics run past their section"};
            for (std::uint32_t j = 0; j < count; ++j, ref_at += 4) {
                std::uint32_t t = u32(ref_at);
                if (t >= topic_count) throw Damage{"a keyword names a missing topic"};
                // Each ref links both ways: the keyword lists the topic's context, and the topic
                // lists the keyword.
                entry.topics.push_back(doc.topics[t].context);
                doc.topics[t].keywords.push_back(entry.keyword);
            }
        }
        if (ref_at != refs_end) throw Damage{"it has topic references outside every keyword"};
        return doc;
    }

    struct NotHelp {};
    struct NewerVersion {
        std::uint16_t version;
    };

private:
    struct Section {
        std::size_t offset = 0, length = 0;
        std::size_t size() const { return length; }
    };

    // Little-endian reads. They do no bounds checking, so each caller reads only inside the header
    // or inside a section already checked to fit.
    std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
    }
    std::uint32_t u32(std::size_t at) const {
        return static_cast<std::uint32_t>(bytes_[at]) |
               static_cast<std::uint32_t>(bytes_[at + 1]) << 8 |
               static_cast<std::uint32_t>(bytes_[at + 2]) << 16 |
               static_cast<std::uint32_t>(bytes_[at + 3]) << 24;
    }

    // The section whose offset and count are at `header`; it must start where
    // the previous one ended (`at`) and fit in the file.
    Section section(std::size_t header, std::size_t record, std::size_t& at) const {
        // Computed in 64 bits so that a count times a record size cannot wrap. For example,
        // 0x10000000 topics of 32 bytes make 8 GiB, which is more than the room left, so they are
        // refused.
        std::uint64_t offset = u32(header);
        std::uint64_t length = static_cast<std::uint64_t>(u32(header + 4)) * record;
        if (offset != at || length > bytes_.size() - at) throw Damage{"its sections do not fit"};
        at += static_cast<std::size_t>(length);
        return Section{static_cast<std::size_t>(offset), static_cast<std::size_t>(length)};
    }

    // The string whose offset and length are at `ref`.
    std::string string(std::size_t ref, std::size_t max) {
        // The offset is relative to the string section. The running total of lengths is checked
        // against the section size: a 100-byte section holding a 60-byte title is refused at a
        // following 50-byte context.
        std::uint32_t offset = u32(ref), length = u32(ref + 4);
        if (length > max || offset > strings_.size() || length > strings_.size() - offset)
            throw Damage{"a text lies outside its section"};
        // Each string is used once: together they fit in the section.
        string_bytes_ += length;
        if (string_bytes_ > strings_.size()) throw Damage{"its texts overlap"};
        const char* p = reinterpret_cast<const char*>(bytes_.data() + strings_.offset + offset);
        // Strings may hold no byte below 0x20, the same range the text section keeps for its
        // codes.
        for (std::uint32_t i = 0; i < length; ++i)
            if (static_cast<unsigned char>(p[i]) < 0x20)
                throw Damage{"a text holds a control character"};
        return std::string(p, length);
    }

    std::string neighbour(const Document& doc, std::uint32_t index) const {
        // kNone marks the end of a browse sequence and becomes an empty name.
        if (index == L::kNone) return {};
        if (index >= doc.topics.size()) throw Damage{"a browse neighbour is missing"};
        return doc.topics[index].context;
    }

    // Parses one topic's text between at and end into blocks of spans. The attributes, the
    // hot-spot kind and its target apply to the text that follows them. fresh means the next text
    // byte must start a new span or join the previous one instead of extending the current one. A
    // key-row block puts its spans into cells; it starts with one cell, and each kCell adds
    // another, up to 8.
    void read_blocks(const Document& doc, Topic& topic, std::size_t at, std::size_t end) {
        while (at < end) {
            if (bytes_[at] != L::kBlock || end - at < 2) throw Damage{"a block is malformed"};
            std::uint8_t kind = bytes_[at + 1];
            if (kind > static_cast<std::uint8_t>(BlockKind::KeyRow))
                throw Damage{"a block is of an unknown kind"};
            // A per-topic cap and a file-wide cap, both checked before the block is added.
            if (topic.blocks.size() == L::kMaxBlocksPerTopic || ++block_count_ > L::kMaxBlocks)
                throw Damage{"it has too many blocks"};
            Block& block = topic.blocks.emplace_back();
            block.kind = static_cast<BlockKind>(kind);
            std::vector<Span>* spans = &block.spans;
            if (block.kind == BlockKind::KeyRow) spans = &block.cells.emplace_back();
            at += 2;
            std::uint8_t attributes = 0;
            SpanKind hot = SpanKind::Text;
            std::string target;
            bool fresh = true;  // the next text starts a new span
            for (;;) {
                if (at >= end) throw Damage{"a block is not ended"};
                std::uint8_t c = bytes_[at++];
                if (c == L::kEnd) {
                    // A block cannot end inside a hot spot.
                    if (hot != SpanKind::Text) throw Damage{"a hot spot is not ended"};
                    break;
                } else if (c == L::kCell) {
                    if (block.kind != BlockKind::KeyRow || hot != SpanKind::Text ||
                        block.cells.size() == L::kMaxCells)
                        throw Damage{"a table cell is misplaced"};
                    spans = &block.cells.emplace_back();
                    fresh = true;
                } else if (c == L::kAttributes) {
                    if (at >= end || bytes_[at] > (L::kBold | L::kItalic))
                        throw Damage{"a text attribute is unknown"};
                    attributes = bytes_[at++];
                    fresh = true;
                } else if (c == L::kJump || c == L::kPopup) {
                    if (hot != SpanKind::Text || end - at < 4)
                        throw Damage{"a hot spot is malformed"};
                    std::uint32_t t = u32(at);
                    at += 4;
                    if (t >= doc.topics.size()) throw Damage{"a hot spot names a missing topic"};
                    hot = c == L::kJump ? SpanKind::Jump : SpanKind::Popup;
                    target = doc.topics[t].context;
                    fresh = true;
                } else if (c == L::kHotEnd) {
                    // fresh is still set when no text has come since kJump or kPopup, so an empty
                    // hot spot is refused.
                    if (hot == SpanKind::Text || fresh) throw Damage{"a hot spot is malformed"};
                    hot = SpanKind::Text;
                    target.clear();
                    fresh = true;
                } else if (c < 0x20) {
                    throw Damage{"a topic's text holds an unknown code"};
                } else {
                    bool bold = attributes & L::kBold, italic = attributes & L::kItalic;
                    // Consecutive text bytes with no code between them extend the current span.
                    if (!fresh) {
                        spans->back().text.push_back(static_cast<char>(c));
                        continue;
                    }
                    // Text with the look of the span before it continues that span.
                    if (!spans->empty() && hot == SpanKind::Text) {
                        Span& last = spans->back();
                        if (last.kind == SpanKind::Text && last.bold == bold &&
                            last.italic == italic) {
                            last.text.push_back(static_cast<char>(c));
                            fresh = false;
                            continue;
                        }
                    }
                    // Each span carries its own copy of the target, so spans are capped across the
                    // whole file.
                    if (++span_count_ > L::kMaxSpans)
                        throw Damage{"it has too many pieces of text"};
                    spans->push_back(
                        Span{std::string(1, static_cast<char>(c)), bold, italic, hot, target});
                    fresh = false;
                }
            }
        }
    }

    std::span<const std::uint8_t> bytes_;
    Section strings_, topics_, keywords_, refs_, text_;
    std::size_t string_bytes_ = 0;
    std::size_t span_count_ = 0;
    std::size_t block_count_ = 0;
};

}  // namespace

// Reads the file in 64 KiB chunks and retries reads interrupted by a signal. Anything that is not
// a regular file is refused as not a help file, and a missing file gets its own message.
std::optional<HelpFile> HelpFile::open(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT
                    ? "Cannot find the file " + path + "."
                    : "Cannot open the file " + path + ": " + std::strerror(errno) + ".";
        return std::nullopt;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "The file " + path + " is not a help file.";
        return std::nullopt;
    }
    // One byte more than the limit tells an oversized file from a full one.
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "Cannot read the file " + path + ": " + std::strerror(errno) + ".";
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Reading stops once the data passes the limit; parse then reports the file as too large.
        if (bytes.size() > kMaxFileSize) break;
    }
    ::close(fd);
    return parse(bytes, path, error);
}

std::optional<HelpFile> HelpFile::parse(std::span<const std::uint8_t> bytes, std::string_view name,
                                        std::string& error) {
    std::string file(name);
    // The size is checked here, so bytes passed in directly meet the same limit as files read by
    // open.
    if (bytes.size() > kMaxFileSize) {
        error = "The file " + file + " is too large to be a help file.";
        return std::nullopt;
    }
    try {
        // Only Reader's three refusal types are caught; any other exception propagates to the
        // caller.
        return HelpFile(Reader(bytes).read());
    } catch (const Reader::NotHelp&) {
        error = "The file " + file + " is not a help file.";
    } catch (const Reader::NewerVersion& v) {
        error = "The file " + file + " was written by a different version of the help compiler (" +
                std::to_string(v.version) + ").";
    } catch (const Damage& d) {
        error = "The file " + file + " is damaged (" + d.reason + ").";
    }
    return std::nullopt;
}

}  // namespace help
