#include "core/sql_lexer.h"

namespace dba {
namespace {

// Takes a byte; answers whether it may stand inside a bare word.
bool word_char(unsigned char c) {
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

std::string SqlLexer::upper(std::string_view word) {
    std::string out(word);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

SqlToken SqlLexer::next() {
    const std::size_t n = text_.size();
    auto at = [&](std::size_t i) -> unsigned char {
        return i < n ? static_cast<unsigned char>(text_[i]) : 0;
    };
    // Spaces and comments.
    for (;;) {
        while (at_ < n && space(at(at_)))
            ++at_;
        if (at(at_) == '-' && at(at_ + 1) == '-') {
            while (at_ < n && at(at_) != '\n')
                ++at_;
            continue;
        }
        if (at(at_) == '/' && at(at_ + 1) == '*') {
            std::size_t close = text_.find("*/", at_ + 2);
            at_ = close == std::string_view::npos ? n : close + 2;
            continue;
        }
        break;
    }
    SqlToken token;
    token.offset = at_;
    if (at_ >= n) {
        token.kind = SqlToken::Kind::End;
        token.text = text_.substr(n);
        return token;
    }
    std::size_t i = at_;
    unsigned char c = at(i);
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
    if ((c == 'x' || c == 'X') && at(i + 1) == '\'') {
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
    } else if (c == '"' || c == '`' || c == '[') {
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
    } else if (c == '?') {
        ++i;
        while (digit(at(i)))
            ++i;
        token.kind = SqlToken::Kind::Variable;
    } else if (c == ':' || c == '@' || c == '$') {
        ++i;
        while (word_char(at(i)))
            ++i;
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

std::size_t sql_token_length(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return 0;
    return SqlLexer(text, offset).next().length;
}

std::size_t sql_statement_end(std::string_view text, std::size_t start) {
    SqlLexer lexer(text, start);
    std::size_t end = start;
    for (;;) {
        SqlToken t = lexer.next();
        if (t.kind == SqlToken::Kind::End ||
            (t.kind == SqlToken::Kind::Operator && t.text == ";")) {
            return end;
        }
        end = t.offset + t.length;
    }
}

std::size_t sql_skip_space(std::string_view text, std::size_t offset) {
    return SqlLexer(text, offset).next().offset;
}

}  // namespace dba
