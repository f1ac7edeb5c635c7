/*
 * Free functions that move a position through CR LF text, each first passing it through
 * snap_position so it never rests between CR and LF. Character steps treat a CR LF pair as one
 * step. Word steps sort each byte as blank, line break or word character.
 */
#include "platform/user/controls/edit/text_positions.h"

#include <algorithm>

namespace user::edit {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_break(char c) {
    return c == '\r' || c == '\n';
}
bool is_word(char c) {
    return !is_blank(c) && !is_break(c);
}

UINT size_of(std::string_view text) {
    return static_cast<UINT>(text.size());
}

// The position is widened before adding 1, so a position at the UINT maximum cannot wrap and pass
// the check.
bool crlf_at(std::string_view text, UINT pos) {
    return std::size_t{pos} + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n';
}

}  // namespace

UINT snap_position(std::string_view text, UINT pos) {
    pos = std::min(pos, size_of(text));
    // A position inside a pair moves back onto the CR. In "a\r\nb", 2 becomes 1.
    if (pos > 0 && pos < text.size() && text[pos - 1] == '\r' && text[pos] == '\n') --pos;
    return pos;
}

UINT previous_char(std::string_view text, UINT pos) {
    pos = snap_position(text, pos);
    if (pos == 0) return 0;
    if (pos >= 2 && crlf_at(text, pos - 2)) return pos - 2;
    return pos - 1;
}

UINT next_char(std::string_view text, UINT pos) {
    pos = snap_position(text, pos);
    if (pos >= text.size()) return size_of(text);
    return crlf_at(text, pos) ? pos + 2 : pos + 1;
}

UINT next_word(std::string_view text, UINT pos) {
    const UINT n = size_of(text);
    pos = snap_position(text, pos);
    if (pos >= n) return n;
    if (crlf_at(text, pos)) return pos + 2;
    while (pos < n && is_word(text[pos]))
        ++pos;
    while (pos < n && is_blank(text[pos]))
        ++pos;
    return pos;
}

UINT previous_word(std::string_view text, UINT pos) {
    pos = snap_position(text, pos);
    if (pos == 0) return 0;
    if (pos >= 2 && crlf_at(text, pos - 2)) return pos - 2;
    while (pos > 0 && is_blank(text[pos - 1]))
        --pos;
    // Blanks that reach back to a line end stop at the start of that line. In "ab\r\n  x", 6 gives
    // 4, not 0.
    if (pos >= 2 && crlf_at(text, pos - 2)) return pos;
    while (pos > 0 && is_word(text[pos - 1]))
        --pos;
    return pos;
}

std::pair<UINT, UINT> word_at(std::string_view text, UINT pos) {
    const UINT n = size_of(text);
    pos = snap_position(text, pos);
    if (n == 0) return {0, 0};
    // At the end of a word (or of the text) take the word to the left.
    UINT probe = pos;
    // At the end of the text or on a CR or LF, the word to the left is taken instead. A line start
    // or an empty line gives the empty range at `pos`.
    if (probe >= n || is_break(text[probe])) {
        if (probe == 0 || is_break(text[probe - 1])) return {pos, pos};
        probe = probe - 1;
    }
    // A character at `probe` is never CR or LF here. The run therefore extends over characters of
    // the same kind as the one at `probe`, either blanks or word characters.
    auto same = is_blank(text[probe]) ? is_blank : is_word;
    UINT first = probe;
    UINT last = probe + 1;
    while (first > 0 && same(text[first - 1]))
        --first;
    while (last < n && same(text[last]))
        ++last;
    return {first, last};
}

}  // namespace user::edit
