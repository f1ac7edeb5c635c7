/*
 * Splits SQL text into tokens on demand. next() skips spaces and comments, picks a branch from the
 * first byte and the dialect, consumes the token's bytes and moves the offset behind them. Every
 * read goes through a lookup that answers 0 past the end, so lookahead needs no bounds checks. The
 * free functions each build a lexer at an offset, to measure one token, to find where a
 * statement's last token ends, or to reach the next token.
 */
#include "core/sql_lexer.h"

#include <algorithm>

namespace dba {
namespace {

// Takes a byte; answers whether it may stand inside a bare word.
bool word_char(unsigned char c) {
    // Bytes of 0x80 and above count as word bytes, so UTF-8 letters in names join the word; '$'
    // and digits may continue a word but not start one.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c >= 0x80;
}

// Takes a byte; answers whether it may start a bare word.
bool word_start(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

// Takes a byte; answers whether it is a decimal digit.
bool digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Takes a byte; answers whether it is a hexadecimal digit.
bool hex_digit(unsigned char c) {
    return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Takes a byte; answers whether it separates tokens.
bool space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\v';
}

}  // namespace

// Only ASCII letters change; bytes of UTF-8 sequences are left as they are.
std::string SqlLexer::upper(std::string_view word) {
    std::string out(word);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

void SqlLexer::skip_space() {
    const std::size_t n = text_.size();
    auto at = [&](std::size_t i) -> unsigned char {
        return i < n ? static_cast<unsigned char>(text_[i]) : 0;
    };
    for (;;) {
        while (at_ < n && space(at(at_)))
            ++at_;
        // A line comment stops before its newline, which the next round skips as a space; the loop
        // repeats until neither spaces nor a comment follow.
        if (at(at_) == '-' && at(at_ + 1) == '-') {
            while (at_ < n && at(at_) != '\n')
                ++at_;
            continue;
        }
        if (at(at_) == '/' && at(at_ + 1) == '*') {
            if (dialect_ == SqlDialect::PostgreSQL) {
                // PostgreSQL's block comments nest.
                int depth = 0;
                std::size_t i = at_;
                while (i < n) {
                    if (at(i) == '/' && at(i + 1) == '*') {
                        ++depth;
                        i += 2;
                    } else if (at(i) == '*' && at(i + 1) == '/') {
                        i += 2;
                        if (--depth == 0) break;
                    } else {
                        ++i;
                    }
                }
                at_ = depth == 0 ? i : n;
            } else {
                std::size_t close = text_.find("*/", at_ + 2);
                at_ = close == std::string_view::npos ? n : close + 2;
            }
            continue;
        }
        break;
    }
}

std::size_t SqlLexer::dollar_string_end(std::size_t at) const {
    // $tag$ ... $tag$, the tag empty or a word that does not start with a digit.
    std::size_t i = at + 1;
    const std::size_t n = text_.size();
    // A digit after '$' rules out a tag, so "$1" answers 0 and next() reads it as a parameter;
    // "$$" is the empty tag. For "$a$x$a$" the tag is "$a$", its closing copy starts at 4, and the
    // answer is 7.
    if (i < n && digit(static_cast<unsigned char>(text_[i]))) return 0;
    while (i < n && text_[i] != '$') {
        auto c = static_cast<unsigned char>(text_[i]);
        if (!word_char(c) || c == '$') return 0;
        ++i;
    }
    if (i >= n) return 0;
    std::string_view tag = text_.substr(at, i - at + 1);
    std::size_t close = text_.find(tag, i + 1);
    return close == std::string_view::npos ? std::string_view::npos : close + tag.size();
}

SqlToken SqlLexer::next() {
    const std::size_t n = text_.size();
    auto at = [&](std::size_t i) -> unsigned char {
        return i < n ? static_cast<unsigned char>(text_[i]) : 0;
    };
    const bool pg = dialect_ == SqlDialect::PostgreSQL;
    skip_space();
    SqlToken token;
    token.offset = at_;
    if (at_ >= n) {
        token.kind = SqlToken::Kind::End;
        token.text = text_.substr(n);
        return token;
    }
    std::size_t i = at_;
    unsigned char c = at(i);
    // The closing character doubled stands for itself inside the quote ('it''s'), except for ']'.
    // An unclosed quote makes the token Illegal, and the caller then runs it to the end of the
    // text.
    auto quoted = [&](unsigned char close, SqlToken::Kind kind) {
        std::size_t j = i + 1;
        for (;;) {
            if (j >= n) return SqlToken::Kind::Illegal;
            if (at(j) == close) {
                if (close != ']' && at(j + 1) == close) {
                    j += 2;
                    continue;
                }
                i = j + 1;
                return kind;
            }
            ++j;
        }
    };
    // A backslash skips the byte after it, so E'it\'s' closes only at its last quote; std::min
    // below keeps a trailing backslash from pushing the end past the text.
    if (pg && (c == 'e' || c == 'E') && at(i + 1) == '\'') {
        // E'...': backslash escapes as well as doubled quotes.
        std::size_t j = i + 2;
        token.kind = SqlToken::Kind::Illegal;
        while (j < n) {
            if (at(j) == '\\') {
                j += 2;
            } else if (at(j) == '\'' && at(j + 1) == '\'') {
                j += 2;
            } else if (at(j) == '\'') {
                token.kind = SqlToken::Kind::String;
                ++j;
                break;
            } else {
                ++j;
            }
        }
        i = std::min(j, n);
    } else if (std::size_t end = pg && c == '$' ? dollar_string_end(i) : 0; end != 0) {
        token.kind =
            end == std::string_view::npos ? SqlToken::Kind::Illegal : SqlToken::Kind::String;
        i = end == std::string_view::npos ? n : end;
    } else if (pg && c == '$' && digit(at(i + 1))) {
        ++i;
        while (digit(at(i)))
            ++i;
        token.kind = SqlToken::Kind::Variable;
    } else if ((c == 'x' || c == 'X') && at(i + 1) == '\'') {
        std::size_t j = i + 2;
        while (hex_digit(at(j)))
            ++j;
        if (at(j) == '\'' && (j - i - 2) % 2 == 0) {
            token.kind = SqlToken::Kind::Blob;
            i = j + 1;
        } else {
            token.kind = SqlToken::Kind::Illegal;
            while (j < n && at(j) != '\'')
                ++j;
            i = j < n ? j + 1 : n;
        }
    } else if (word_start(c)) {
        while (word_char(at(i)))
            ++i;
        token.kind = SqlToken::Kind::Word;
    } else if (c == '\'') {
        token.kind = quoted('\'', SqlToken::Kind::String);
        if (token.kind == SqlToken::Kind::Illegal) i = n;
    } else if (c == '"' || (!pg && (c == '`' || c == '['))) {
        token.kind = quoted(c == '[' ? ']' : c, SqlToken::Kind::QuotedName);
        if (token.kind == SqlToken::Kind::Illegal) i = n;
    } else if (digit(c) || (c == '.' && digit(at(i + 1)))) {
        token.kind = SqlToken::Kind::Number;
        if (c == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X') && hex_digit(at(i + 2))) {
            i += 2;
            while (hex_digit(at(i)))
                ++i;
        } else {
            while (digit(at(i)))
                ++i;
            if (at(i) == '.') {
                ++i;
                while (digit(at(i)))
                    ++i;
            }
            if ((at(i) == 'e' || at(i) == 'E') &&
                (digit(at(i + 1)) ||
                 ((at(i + 1) == '+' || at(i + 1) == '-') && digit(at(i + 2))))) {
                i += 2;
                while (digit(at(i)))
                    ++i;
            }
        }
        if (word_char(at(i))) {  // 12abc is one bad token
            while (word_char(at(i)))
                ++i;
            token.kind = SqlToken::Kind::Illegal;
        }
    } else if (pg) {
        // An operator: '::', or a run of symbol characters (a comment start
        // ends it); other punctuation is a token of one character.
        static constexpr std::string_view kSymbols = "+-*/<>=~!@#%^&|`?";
        token.kind = SqlToken::Kind::Operator;
        if (c == ':' && at(i + 1) == ':') {
            i += 2;
        } else if (kSymbols.find(static_cast<char>(c)) != std::string_view::npos) {
            while (i < n && kSymbols.find(static_cast<char>(at(i))) != std::string_view::npos &&
                   !(i > at_ &&
                     ((at(i) == '-' && at(i + 1) == '-') || (at(i) == '/' && at(i + 1) == '*')))) {
                ++i;
            }
        } else if (std::string_view("(),.;[]:").find(static_cast<char>(c)) !=
                   std::string_view::npos) {
            ++i;
        } else {
            token.kind = SqlToken::Kind::Illegal;
            ++i;
            while (i < n && (at(i) & 0xC0) == 0x80)
                ++i;
        }
    } else if (c == '?') {
        ++i;
        while (digit(at(i)))
            ++i;
        token.kind = SqlToken::Kind::Variable;
    } else if (c == ':' || c == '@' || c == '$') {
        ++i;
        while (word_char(at(i)))
            ++i;
        // The sigil alone, such as a ':' not followed by a word byte, is Illegal.
        token.kind = i - at_ > 1 ? SqlToken::Kind::Variable : SqlToken::Kind::Illegal;
    } else {
        static constexpr std::string_view kTwo[] = {
            "||", "<=", ">=", "<>", "!=", "==", "<<", ">>", "->"};
        token.kind = SqlToken::Kind::Operator;
        bool two = false;
        for (auto op : kTwo) {
            if (text_.substr(i, 2) == op) two = true;
        }
        if (two) {
            i += 2;
            // "->>" is the one three-byte operator: it first matches "->" and then takes the
            // second '>'.
            if (text_.substr(at_, 3) == "->>") ++i;
        } else if (std::string_view("-()+*/%=<>,.;&|~").find(static_cast<char>(c)) !=
                   std::string_view::npos) {
            ++i;
        } else {
            token.kind = SqlToken::Kind::Illegal;
            ++i;
            while (i < n && (at(i) & 0xC0) == 0x80)
                ++i;
        }
    }
    token.length = i - at_;
    token.text = text_.substr(at_, token.length);
    at_ = i;
    return token;
}

std::size_t sql_token_length(std::string_view text, std::size_t offset, SqlDialect dialect) {
    if (offset >= text.size()) return 0;
    return SqlLexer(text, offset, dialect).next().length;
}

std::size_t sql_statement_end(std::string_view text, std::size_t start, SqlDialect dialect) {
    SqlLexer lexer(text, start, dialect);
    std::size_t end = start;
    for (;;) {
        SqlToken t = lexer.next();
        // end trails the last token before ';', so spaces and comments before the ';' are left
        // out, and an empty statement answers start. For "SELECT 1 ; x" from 0 the answer is 8.
        if (t.kind == SqlToken::Kind::End ||
            (t.kind == SqlToken::Kind::Operator && t.text == ";")) {
            return end;
        }
        end = t.offset + t.length;
    }
}

std::size_t sql_skip_space(std::string_view text, std::size_t offset, SqlDialect dialect) {
    return SqlLexer(text, offset, dialect).next().offset;
}

}  // namespace dba
