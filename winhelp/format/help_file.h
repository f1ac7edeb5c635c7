#pragma once
// A compiled help file (.HLP), read whole and checked before use: a file that
// is missing, truncated, corrupt, oversized or hostile is refused with a
// message that says why.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "help_model.h"
#include "text_case.h"

namespace help {

class HelpFile {
public:
    // The largest file the reader accepts.
    static constexpr std::size_t kMaxFileSize = 16u << 20;

    // Reads the file at `path` (a host path). On failure answers nothing and
    // sets `error` to a sentence for the user ("Cannot open the file …",
    // "The file … is not a help file", "The file … is damaged …").
    static std::optional<HelpFile> open(const std::string& path, std::string& error);
    // The same for bytes already in memory; `name` is used in the messages.
    static std::optional<HelpFile> parse(std::span<const std::uint8_t> bytes, std::string_view name,
                                         std::string& error);
    // A file built from a document (the compiler's tests, the viewer's tests).
    // The document holds at least one topic.
    explicit HelpFile(Document document);

    const std::string& title() const { return doc_.title; }
    const Document& document() const { return doc_; }
    const std::vector<Topic>& topics() const { return doc_.topics; }

    // The contents (index) topic; a valid file always has one.
    const Topic& contents() const;
    // The topic with this context name, without regard to case; null if none.
    const Topic* topic(std::string_view context) const;
    // The topic with this context number (not 0); null if none.
    const Topic* topic_by_number(std::uint32_t number) const;

    // The keyword index, sorted without regard to case.
    const std::vector<KeywordEntry>& keywords() const { return doc_.keywords; }
    // The keyword equal to `keyword` without regard to case; null if none.
    const KeywordEntry* keyword(std::string_view keyword) const;
    // The keywords that begin with `prefix` without regard to case, in index order
    // (all of them for an empty prefix).
    std::vector<const KeywordEntry*> keywords_with_prefix(std::string_view prefix) const;
    // Index of the first keyword not sorting before `prefix` (where the
    // Search dialog's list scrolls to as the user types); keywords().size() if none.
    std::size_t keyword_position(std::string_view prefix) const;

private:
    Document doc_;
    // Topic indexes sorted by context name without regard to case.
    std::vector<std::size_t> by_context_;
};

}  // namespace help
