/*
 * Parses the line-based help source into a Document and collects every problem as a line-numbered
 * error instead of stopping at the first. SourceReader::read converts each line to Windows-1252,
 * rejects control characters and hands the line to take_line, which sends it to directives,
 * headings, bullets, key-table rows or paragraph text. Paragraph and bullet text gathers in
 * joined_, with lines_ mapping offsets back to source lines, until end_block parses it into spans
 * through parse_inline. Topics stay TopicDraft values until finish checks names, numbers, titles,
 * the contents topic and hot-spot targets across the file, links browse sequences and builds the
 * keyword index.
 */
#include "help_source.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include "ansi_text.h"
#include "inline_markup.h"
#include "text_case.h"

namespace help {

namespace {

// Limit in bytes after conversion, where each byte is one character, shared by titles and
// keywords.
constexpr std::size_t kMaxTitle = 255;

// Strips spaces and tabs from both ends and also a trailing '\r', so CRLF line endings leave
// nothing behind.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A copy folded with fold_case, used as the key for case-insensitive matching of context names and
// browse sequences.
std::string folded(std::string_view s) {
    std::string f(s);
    for (char& c : f)
        c = static_cast<char>(fold_case(static_cast<unsigned char>(c)));
    return f;
}

// The whole of s must be an unsigned decimal: leftover characters, a sign, overflow past uint32 or
// empty input give nothing, so "12a" and "" both fail.
std::optional<std::uint32_t> number_of(std::string_view s) {
    std::uint32_t n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return n;
}

// A topic being read, with what is checked once all topics are known.
struct TopicDraft {
    Topic topic;
    // Line of the @topic directive, used for errors that only finish can find.
    int line = 0;
    bool has_title = false;
    // Set by @contents; finish requires exactly one draft to have it.
    bool contents = false;
    // Folded sequence name, meaningful only when browsed is set.
    std::string sequence;
    // Position within the sequence; equal numbers keep source order because finish sorts stably.
    std::uint32_t order = 0;
    bool browsed = false;
};

// read moves result_ out at its end, so each reader serves one text; read_help_source makes a
// fresh one per call.
class SourceReader {
public:
    SourceResult read(std::string_view text) {
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte order mark
        int number = 0;
        while (!text.empty()) {
            // A last line without '\n' is still taken, and a trailing '\n' adds no empty line:
            // "a\n" yields one line.
            std::size_t nl = text.find('\n');
            std::string_view raw = text.substr(0, nl);
            text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
            ++number;
            // Conversion is per line, so an invalid sequence costs only its own line and is
            // reported with that line's number.
            auto line = to_ansi(raw);
            if (!line) {
                error(number,
                      "a character that is not UTF-8 or has no place in the help's character set");
                continue;
            }
            // Tabs become spaces before the control check, so besides '\r' they are the only
            // control character allowed.
            for (char& c : *line)
                if (c == '\t') c = ' ';
            if (std::any_of(line->begin(), line->end(), [](char c) {
                    return static_cast<unsigned char>(c) < 0x20 && c != '\r';
                })) {
                error(number, "a control character");
                continue;
            }
            // Both the trimmed and the untrimmed line are passed; comments are judged on the
            // untrimmed one, so '#' counts only in column one.
            take_line(number, trim(*line), *line);
        }
        // A paragraph or bullet still open at the end of the text must become a block before
        // finish checks the whole file.
        end_block();
        finish();
        std::stable_sort(
            result_.errors.begin(), result_.errors.end(),
            [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
        return std::move(result_);
    }

private:
    enum class Open { None, Paragraph, Bullet };

    void error(int line, std::string message) {
        result_.errors.push_back(SourceError{line, std::move(message)});
    }

    // Lines are classified in this order: comment, blank, directive, heading, bullet, key row,
    // continuation of an open block, new paragraph; a blank line only ends the open block.
    void take_line(int number, std::string_view line, std::string_view raw) {
        if (!raw.empty() && raw[0] == '#') return;
        if (line.empty()) {
            end_block();
            return;
        }
        if (line[0] == '@') {
            end_block();
            directive(number, line);
            return;
        }
        // Blocks need a topic to join, and code below uses drafts_.back() without checking again.
        if (drafts_.empty()) {
            error(number, "text before the first @topic");
            return;
        }
        // A heading is always one line and never opens a block, so text after it starts a new
        // paragraph.
        if (line.starts_with("==")) {
            end_block();
            add_block(BlockKind::Heading, number, trim(line.substr(2)));
        } else if (line.starts_with("- ") || line == "-") {
            end_block();
            start(Open::Bullet, number, trim(line.substr(1)));
        } else if (line[0] == '|') {
            end_block();
            key_row(number, line);
        } else if (open_ != Open::None) {
            joined_ += ' ';
            lines_.emplace_back(joined_.size(), number);
            joined_ += line;
        } else {
            start(Open::Paragraph, number, line);
        }
    }

    // The name runs to the first space and rest is the trimmed remainder; before any @topic only
    // @title is accepted, and it sets the file's title.
    void directive(int number, std::string_view line) {
        std::size_t space = line.find(' ');
        std::string_view name = line.substr(0, space);
        std::string_view rest = space == std::string_view::npos ? "" : trim(line.substr(space));
        if (name == "@topic") {
            new_topic(number, rest);
            return;
        }
        if (drafts_.empty()) {
            if (name == "@title") {
                // Errors do not stop the assignment, so a repeated title still replaces the
                // earlier one.
                if (file_title_) error(number, "the file's title is given twice");
                if (rest.size() > kMaxTitle) error(number, "a title longer than 255 characters");
                file_title_ = true;
                result_.document.title = std::string(rest);
            } else {
                error(number, "'" + std::string(name) + "' before the first @topic");
            }
            return;
        }
        TopicDraft& draft = drafts_.back();
        if (name == "@title") {
            if (draft.has_title) error(number, "the topic's title is given twice");
            if (rest.empty()) error(number, "an empty title");
            if (rest.size() > kMaxTitle) error(number, "a title longer than 255 characters");
            draft.has_title = true;
            draft.topic.title = std::string(rest);
        } else if (name == "@keywords") {
            // Pieces between ';' are trimmed; empty ones, as in "a;;b", are skipped, and
            // add_keyword drops repeats within the topic.
            while (!rest.empty()) {
                std::size_t semi = rest.find(';');
                std::string_view k = trim(rest.substr(0, semi));
                rest = semi == std::string_view::npos ? "" : rest.substr(semi + 1);
                if (k.size() > kMaxTitle)
                    error(number, "a keyword longer than 255 characters");
                else if (!k.empty())
                    add_keyword(draft, k);
            }
        } else if (name == "@browse") {
            // The split is at the first ':', so "@browse Intro : 3" gives sequence "Intro" folded
            // and order 3; with no colon order stays empty and the error below fires.
            std::size_t colon = rest.find(':');
            auto order = colon == std::string_view::npos ? std::nullopt
                                                         : number_of(trim(rest.substr(colon + 1)));
            std::string_view sequence = trim(rest.substr(0, colon));
            if (!order || sequence.empty()) {
                error(number, "@browse needs 'sequence:number'");
            } else if (draft.browsed) {
                error(number, "the topic is in a browse sequence already");
            } else {
                draft.browsed = true;
                draft.sequence = folded(sequence);
                draft.order = *order;
            }
        } else if (name == "@contents") {
            // The flag is set even when text follows, so a misused @contents still marks this
            // topic.
            if (!rest.empty()) error(number, "@contents takes nothing after it");
            draft.contents = true;
        } else {
            error(number, "unknown directive '" + std::string(name) + "'");
        }
    }

    // The context name is the first word and an optional number follows; the draft is created even
    // when either is invalid, so later lines still attach to it instead of raising "before the
    // first @topic".
    void new_topic(int number, std::string_view rest) {
        std::size_t space = rest.find(' ');
        std::string_view name = rest.substr(0, space);
        std::string_view num = space == std::string_view::npos ? "" : trim(rest.substr(space));
        TopicDraft& draft = drafts_.emplace_back();
        draft.line = number;
        draft.topic.context = std::string(name);
        if (!valid_context(name))
            error(number, "'" + std::string(name) +
                              "' is not a valid context name (letters, digits, '_' and '.')");
        if (!num.empty()) {
            auto n = number_of(num);
            // Zero is refused because a number of 0 means the topic has none, as finish and the
            // dump both assume.
            if (!n || *n == 0)
                error(number, "the context number must be a whole number from 1");
            else
                draft.topic.number = *n;
        }
    }

    // A linear scan keeps the first spelling of a keyword repeated within one topic, compared
    // without case.
    void add_keyword(TopicDraft& draft, std::string_view k) {
        for (const std::string& have : draft.topic.keywords)
            if (compare_without_case(have, k) == 0) return;
        draft.topic.keywords.emplace_back(k);
    }

    // lines_ restarts with offset 0 at this line, dropping the map of any earlier block.
    void start(Open kind, int number, std::string_view text) {
        open_ = kind;
        joined_ = std::string(text);
        lines_.assign(1, {0, number});
    }

    void end_block() {
        if (open_ == Open::None) return;
        // Passing 0 keeps the lines_ map built while joining, so inline errors name the right
        // line.
        add_block(open_ == Open::Bullet ? BlockKind::Bullet : BlockKind::Paragraph, 0, joined_);
        open_ = Open::None;
    }

    // Adds a block of one kind from `text`; `number` is its line when it is
    // one line, 0 when it is the joined text of lines_.
    void add_block(BlockKind kind, int number, std::string_view text) {
        if (number != 0) lines_.assign(1, {0, number});
        Block block;
        block.kind = kind;
        block.spans = inline_spans(text, 0);
        // Reported at the block's first line; text made only of markup, such as "****", also
        // yields no spans.
        if (block.spans.empty()) error(lines_.front().second, "an empty heading or item");
        drafts_.back().topic.blocks.push_back(std::move(block));
    }

    std::vector<Span> inline_spans(std::string_view text, std::size_t base) {
        auto line_of = [&](std::size_t at) {
            int line = lines_.front().second;
            for (const auto& [offset, n] : lines_)
                if (offset <= at + base) line = n;
            return line;
        };
        return parse_inline(text, line_of, uses_, [&](int line, std::string message) {
            error(line, std::move(message));
        });
    }

    // lines_ is reset so inline errors in cells report this row's line; a row needs at least two
    // characters and a last '|' not preceded by '\'.
    void key_row(int number, std::string_view line) {
        lines_.assign(1, {0, number});
        if (line.size() < 2 || line.back() != '|' || line[line.size() - 2] == '\\') {
            error(number, "a key-table row must end with '|'");
            return;
        }
        // Cells end at a '|' that is neither escaped nor inside [[...]].
        Block block;
        block.kind = BlockKind::KeyRow;
        // "| F1 | Help |" gives cells "F1" and "Help", each trimmed, with cell_start as base for
        // error lines.
        std::size_t cell_start = 1;
        bool in_hot = false;
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i] == '\\') {
                // Skipping the escaped character keeps an escaped '|' or bracket from ending a
                // cell or changing in_hot.
                ++i;
            } else if (line.substr(i, 2) == "[[") {
                in_hot = true;
            } else if (line.substr(i, 2) == "]]") {
                in_hot = false;
            } else if (line[i] == '|' && !in_hot) {
                block.cells.push_back(
                    inline_spans(trim(line.substr(cell_start, i - cell_start)), cell_start));
                cell_start = i + 1;
            }
        }
        // A row outside 2 to 8 cells is reported and not added to the topic.
        if (block.cells.size() < 2 || block.cells.size() > 8)
            error(number, "a key-table row has 2 to 8 cells");
        else
            drafts_.back().topic.blocks.push_back(std::move(block));
    }

    // Runs after all lines, since duplicates, the contents topic and hot-spot targets need every
    // topic; names compare folded, so "Intro" and "INTRO" clash, and by_name keeps the first.
    void finish() {
        Document& doc = result_.document;
        std::map<std::string, std::size_t> by_name;
        std::map<std::uint32_t, std::size_t> by_number;
        const TopicDraft* contents = nullptr;
        for (std::size_t i = 0; i < drafts_.size(); ++i) {
            const TopicDraft& d = drafts_[i];
            if (!by_name.emplace(folded(d.topic.context), i).second)
                error(d.line, "a second topic named '" + d.topic.context + "'");
            if (d.topic.number != 0 && !by_number.emplace(d.topic.number, i).second)
                error(d.line, "a second topic with the number " + std::to_string(d.topic.number));
            if (!d.has_title) error(d.line, "the topic '" + d.topic.context + "' has no @title");
            if (d.contents) {
                if (contents)
                    error(d.line, "a second @contents topic");
                else
                    contents = &d;
            }
        }
        if (drafts_.empty())
            error(0, "no topics");
        else if (!contents)
            error(0, "no contents topic (mark one with @contents)");
        // Names failing valid_context were already reported by parse_inline, so only well-formed
        // unknown targets are reported here, at the hot spot's line.
        for (const HotSpotUse& use : uses_)
            if (valid_context(use.target) && !by_name.count(folded(use.target)))
                error(use.line, "unknown context '" + use.target + "' in " +
                                    (use.popup ? "a pop-up" : "a jump"));

        // Browse sequences: topics of one sequence in the order of their numbers.
        std::map<std::string, std::vector<std::size_t>> sequences;
        for (std::size_t i = 0; i < drafts_.size(); ++i)
            if (drafts_[i].browsed) sequences[drafts_[i].sequence].push_back(i);
        // Members are gathered in source order and stably sorted by order number, so orders 2, 1,
        // 2 in topics A, B, C link B, A, C as previous/next neighbours.
        for (auto& [name, members] : sequences) {
            std::stable_sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
                return drafts_[a].order < drafts_[b].order;
            });
            for (std::size_t k = 0; k < members.size(); ++k) {
                Topic& t = drafts_[members[k]].topic;
                if (k > 0) t.previous = drafts_[members[k - 1]].topic.context;
                if (k + 1 < members.size()) t.next = drafts_[members[k + 1]].topic.context;
            }
        }

        // The keyword index, sorted without regard to case; the first spelling wins.
        std::vector<KeywordEntry>& index = doc.keywords;
        // Insertion at lower_bound keeps the index sorted without case; a keyword met again under
        // another spelling keeps the first and gains this topic, and topics join each entry in
        // source order.
        for (const TopicDraft& d : drafts_) {
            for (const std::string& k : d.topic.keywords) {
                auto it = std::lower_bound(index.begin(), index.end(), k,
                                           [](const KeywordEntry& e, const std::string& key) {
                                               return compare_without_case(e.keyword, key) < 0;
                                           });
                if (it == index.end() || compare_without_case(it->keyword, k) != 0)
                    it = index.insert(it, KeywordEntry{k, {}});
                it->topics.push_back(d.topic.context);
            }
        }
        if (contents) doc.contents = contents->topic.context;
        for (TopicDraft& d : drafts_) {
            // A topic's keywords, as the index spells and orders them.
            d.topic.keywords.clear();
            doc.topics.push_back(std::move(d.topic));
        }
        // Matches topics by exact context string, scanning all topics for each index entry.
        for (const KeywordEntry& e : index)
            for (const std::string& context : e.topics)
                for (Topic& t : doc.topics)
                    if (t.context == context) t.keywords.push_back(e.keyword);
    }

    SourceResult result_;
    std::vector<TopicDraft> drafts_;
    // Every hot spot seen, with its line, checked against all topic names in finish.
    std::vector<HotSpotUse> uses_;
    bool file_title_ = false;
    // The paragraph or bullet being gathered; None between blocks, when joined_ and lines_ are
    // stale.
    Open open_ = Open::None;
    std::string joined_;
    std::vector<std::pair<std::size_t, int>> lines_;  // offset in joined_ -> line
};

}  // namespace

SourceResult read_help_source(std::string_view text) {
    return SourceReader().read(text);
}

std::string format_error(std::string_view file, const SourceError& error) {
    std::string out(file);
    if (error.line > 0) out += "(" + std::to_string(error.line) + ")";
    return out + ": " + error.message;
}

}  // namespace help
