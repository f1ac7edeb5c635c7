/*
 * Renders a HelpFile as indented plain text: a header line pair with the file title and contents
 * context, then each topic's context line, keywords, browse neighbours and blocks. dump_help_file
 * walks topics in the order topics() returns them. spans_text turns each block's spans back into
 * visible markers, so formatting and hot spots can be checked by eye.
 */
#include "help_dump.h"

namespace help {

namespace {

std::string spans_text(const std::vector<Span>& spans) {
    std::string out;
    for (const Span& s : spans) {
        std::string t = s.text;
        if (s.italic) t = "/" + t + "/";
        if (s.bold) t = "*" + t + "*";
        if (s.kind == SpanKind::Jump) t = "{" + t + ">" + s.target + "}";
        if (s.kind == SpanKind::Popup) t = "{" + t + "?" + s.target + "}";
        out += t;
    }
    return out;
}

}  // namespace

void dump_help_file(const HelpFile& file, std::ostream& out) {
    out << "title: " << file.title() << "\ncontents: " << file.contents().context << "\n";
    for (const Topic& t : file.topics()) {
        out << "\n@" << t.context;
        // A number of zero means the topic has none and is not printed.
        if (t.number) out << " " << t.number;
        out << ": " << t.title << "\n";
        if (!t.keywords.empty()) {
            out << "  keywords:";
            for (const std::string& k : t.keywords)
                out << " [" << k << "]";
            out << "\n";
        }
        // The line is left out when neither neighbour is set; a missing side prints as '-'.
        if (!t.previous.empty() || !t.next.empty())
            out << "  browse: " << (t.previous.empty() ? "-" : t.previous) << " << >> "
                << (t.next.empty() ? "-" : t.next) << "\n";
        for (const Block& b : t.blocks) {
            switch (b.kind) {
                case BlockKind::Heading:
                    out << "  == " << spans_text(b.spans) << "\n";
                    break;
                case BlockKind::Paragraph:
                    out << "  " << spans_text(b.spans) << "\n";
                    break;
                case BlockKind::Bullet:
                    out << "  - " << spans_text(b.spans) << "\n";
                    break;
                case BlockKind::KeyRow:
                    out << "  |";
                    for (const auto& cell : b.cells)
                        out << " " << spans_text(cell) << " |";
                    out << "\n";
                    break;
            }
        }
    }
}

}  // namespace help
