#pragma once
// A topic's blocks as one short text, so that tests can state them in a line:
// "H:" heading, "P:" paragraph, "B:" bullet, "K:" key row with cells split by
// " | "; *bold*, /italic/, {text>context} a jump, {text?context} a pop-up.

#include <string>

#include "help_model.h"

namespace help_test {

inline std::string render(const std::vector<help::Span>& spans) {
    std::string out;
    for (const help::Span& s : spans) {
        std::string t = s.text;
        if (s.italic) t = "/" + t + "/";
        if (s.bold) t = "*" + t + "*";
        if (s.kind == help::SpanKind::Jump) t = "{" + t + ">" + s.target + "}";
        if (s.kind == help::SpanKind::Popup) t = "{" + t + "?" + s.target + "}";
        out += t;
    }
    return out;
}

inline std::string render(const help::Topic& topic) {
    std::string out;
    for (const help::Block& b : topic.blocks) {
        if (!out.empty()) out += "\n";
        static const char* const kinds[] = {"H:", "P:", "B:", "K:"};
        out += kinds[static_cast<int>(b.kind)];
        if (b.kind == help::BlockKind::KeyRow) {
            for (std::size_t i = 0; i < b.cells.size(); ++i)
                out += (i ? " | " : "") + render(b.cells[i]);
        } else {
            out += render(b.spans);
        }
    }
    return out;
}

}  // namespace help_test
