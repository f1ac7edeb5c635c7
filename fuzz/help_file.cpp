// Compiled help files as anyone may have left them. A file is read once as it
// is and once with its checksum made right, so that the checks of its
// structure are reached; whatever is read answers its look-ups.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "help_file.h"
#include "help_writer.h"

namespace {

void use(const help::HelpFile& file) {
    const help::Topic& contents = file.contents();
    if (file.topic(contents.context) == nullptr) std::abort();
    for (const help::Topic& t : file.topics()) {
        if (!t.previous.empty() && file.topic(t.previous) == nullptr) std::abort();
        if (!t.next.empty() && file.topic(t.next) == nullptr) std::abort();
        for (const help::Block& b : t.blocks)
            for (const help::Span& s : b.spans)
                if (s.kind != help::SpanKind::Text && file.topic(s.target) == nullptr) std::abort();
    }
    const auto& keywords = file.keywords();
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        if (file.keyword(keywords[i].keyword) != &keywords[i]) std::abort();
        if (file.keyword_position(keywords[i].keyword) != i) std::abort();
    }
    if (!keywords.empty() && file.keywords_with_prefix(keywords[0].keyword).empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::vector<std::uint8_t> bytes(data, data + size);
    if (auto file = help::HelpFile::parse(bytes, "FUZZ.HLP", error))
        use(*file);
    else if (error.empty())
        std::abort();
    help::seal_checksum(bytes);
    if (auto file = help::HelpFile::parse(bytes, "FUZZ.HLP", error))
        use(*file);
    else if (error.empty())
        std::abort();
    return 0;
}
