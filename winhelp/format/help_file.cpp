/*
 * Answers lookups on a loaded document: topics by context name or number, and keywords by exact
 * name or by prefix. Context lookups binary-search by_context_, a list of topic indexes that the
 * constructor sorts by context without regard to case. Keyword lookups binary-search the keyword
 * list itself, which stays in that same order. Number lookups scan every topic.
 */
#include "help_file.h"

#include <algorithm>
#include <utility>

#include "text_case.h"

namespace help {

HelpFile::HelpFile(Document document) : doc_(std::move(document)) {
    by_context_.resize(doc_.topics.size());
    for (std::size_t i = 0; i < by_context_.size(); ++i)
        by_context_[i] = i;
    // stable_sort keeps file order among contexts that are equal without case, so topic() returns
    // the earliest of them in the file.
    std::stable_sort(by_context_.begin(), by_context_.end(), [&](std::size_t a, std::size_t b) {
        return compare_without_case(doc_.topics[a].context, doc_.topics[b].context) < 0;
    });
}

// Falls back to the first topic when the contents name matches none; front() relies on the
// document holding at least one topic.
const Topic& HelpFile::contents() const {
    const Topic* t = topic(doc_.contents);
    return t ? *t : doc_.topics.front();
}

const Topic* HelpFile::topic(std::string_view context) const {
    auto it = std::lower_bound(by_context_.begin(), by_context_.end(), context,
                               [&](std::size_t i, std::string_view c) {
                                   return compare_without_case(doc_.topics[i].context, c) < 0;
                               });
    if (it == by_context_.end() || compare_without_case(doc_.topics[*it].context, context) != 0)
        return nullptr;
    return &doc_.topics[*it];
}

const Topic* HelpFile::topic_by_number(std::uint32_t number) const {
    // 0 stands for no number, so it never matches a topic.
    if (number == 0) return nullptr;
    for (const Topic& t : doc_.topics)
        if (t.number == number) return &t;
    return nullptr;
}

std::size_t HelpFile::keyword_position(std::string_view prefix) const {
    auto it = std::lower_bound(doc_.keywords.begin(), doc_.keywords.end(), prefix,
                               [](const KeywordEntry& e, std::string_view p) {
                                   return compare_without_case(e.keyword, p) < 0;
                               });
    return static_cast<std::size_t>(it - doc_.keywords.begin());
}

const KeywordEntry* HelpFile::keyword(std::string_view keyword) const {
    std::size_t i = keyword_position(keyword);
    if (i < doc_.keywords.size() && compare_without_case(doc_.keywords[i].keyword, keyword) == 0)
        return &doc_.keywords[i];
    return nullptr;
}

std::vector<const KeywordEntry*> HelpFile::keywords_with_prefix(std::string_view prefix) const {
    std::vector<const KeywordEntry*> found;
    // Starts where the prefix would sort and stops at the first keyword that does not begin with
    // it. For an empty prefix the position is 0 and every keyword matches.
    for (std::size_t i = keyword_position(prefix); i < doc_.keywords.size(); ++i) {
        const std::string& k = doc_.keywords[i].keyword;
        if (k.size() < prefix.size() ||
            compare_without_case(std::string_view(k).substr(0, prefix.size()), prefix) != 0)
            break;
        found.push_back(&doc_.keywords[i]);
    }
    return found;
}

}  // namespace help
