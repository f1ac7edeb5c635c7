/*
 * Turns one line of a resource script into tokens, and decodes the escapes of string literals.
 * tokenize scans left to right and skips white space. At each position it takes an identifier, a
 * number, a quoted string or one punctuation character. Every token carries the file and line that
 * the caller passed in. A string body is first gathered raw, with its escapes and doubled quotes
 * left in place, so that neither ends the literal; decode_string then turns the body into the
 * bytes of the text. Malformed input throws RcError naming the file and line.
 */
#include "tools/rc/lexer.h"

#include <cctype>

#include "tools/rc/rc_error.h"

namespace rc {

namespace {

bool is_ident_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool is_ident_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Value of one hexadecimal digit, or -1 for any other character; used both for 0x numbers and for
// \x escapes.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Lexer::decode_string(const std::string& body, const std::string& file, int line) {
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        // In a body gathered by tokenize, a quote found here is always the first of a doubled
        // pair. Skipping the next character drops the second quote.
        if (c == '"') {  // a doubled quote stands for one
            out += '"';
            ++i;
            continue;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end has no character left to escape.
        if (++i >= body.size()) throw RcError(file, line, "string ends with a backslash");
        c = body[i];
        switch (c) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'x': {
                int value = 0;
                int digits = 0;
                // Takes at most two hex digits, so "\x41B" gives 'A' followed by 'B', and the
                // value never exceeds 255.
                while (digits < 2 && i + 1 < body.size() && hex_digit(body[i + 1]) >= 0) {
                    value = value * 16 + hex_digit(body[++i]);
                    ++digits;
                }
                if (digits == 0) throw RcError(file, line, "\\x without hexadecimal digits");
                out += static_cast<char>(value);
                break;
            }
            default:
                // Octal takes up to three digits, counting the first, so "\0" is a zero byte and
                // "\101" is 'A'. Three digits can reach 0777 = 511, which is why the value is
                // checked against 255.
                if (c >= '0' && c <= '7') {
                    int value = c - '0';
                    int digits = 1;
                    while (digits < 3 && i + 1 < body.size() && body[i + 1] >= '0' &&
                           body[i + 1] <= '7') {
                        value = value * 8 + (body[++i] - '0');
                        ++digits;
                    }
                    if (value > 255) throw RcError(file, line, "octal escape above \\377");
                    out += static_cast<char>(value);
                } else {
                    throw RcError(file, line, std::string("unknown escape \\") + c);
                }
        }
    }
    return out;
}

void Lexer::tokenize(const std::string& text, const std::string& file, int line,
                     std::vector<Token>& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token t;
        t.file = file;
        t.line = line;
        if (is_ident_start(c)) {
            std::size_t j = i;
            while (j < text.size() && is_ident_char(text[j]))
                ++j;
            t.kind = Token::Kind::Identifier;
            t.text = text.substr(i, j - i);
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t j = i;
            std::uint64_t value = 0;
            // A leading 0x or 0X starts a hexadecimal number. Any other digit starts a decimal
            // one, so a leading zero does not mean octal.
            if (c == '0' && j + 1 < text.size() && (text[j + 1] == 'x' || text[j + 1] == 'X')) {
                j += 2;
                const std::size_t start = j;
                while (j < text.size() && hex_digit(text[j]) >= 0) {
                    value = value * 16 + static_cast<unsigned>(hex_digit(text[j]));
                    // Checked after every digit, so the 64-bit accumulator cannot overflow before
                    // a value above 32 bits is refused: 4294967295 is accepted, 4294967296 is not.
                    if (value > 0xFFFFFFFFull) throw RcError(file, line, "number too large");
                    ++j;
                }
                if (j == start) throw RcError(file, line, "0x without hexadecimal digits");
            } else {
                while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                    value = value * 10 + static_cast<unsigned>(text[j] - '0');
                    if (value > 0xFFFFFFFFull) throw RcError(file, line, "number too large");
                    ++j;
                }
            }
            // Any run of L and U suffixes is accepted. Only L is remembered, as is_long; the
            // parser then stores the number as a double word in resource data.
            while (j < text.size() &&
                   (text[j] == 'L' || text[j] == 'l' || text[j] == 'U' || text[j] == 'u')) {
                if (text[j] == 'L' || text[j] == 'l') t.is_long = true;
                ++j;
            }
            // A number followed directly by a letter, digit or underscore, as in 12ab, is refused
            // rather than split into two tokens. The message shows the text up to and including
            // the offending character.
            if (j < text.size() && is_ident_char(text[j]))
                throw RcError(file, line, "malformed number '" + text.substr(i, j + 1 - i) + "'");
            t.kind = Token::Kind::Number;
            t.value = static_cast<std::uint32_t>(value);
            t.text = text.substr(i, j - i);
            i = j;
        } else if (c == '"') {
            std::size_t j = i + 1;
            std::string body;
            for (;;) {
                if (j >= text.size()) throw RcError(file, line, "unterminated string");
                // An escape is copied raw, two characters at a time, so an escaped quote does not
                // end the string. A backslash that is the line's last character is kept as it is,
                // and the loop then reports the string as unterminated.
                if (text[j] == '\\' && j + 1 < text.size()) {
                    body += text[j];
                    body += text[j + 1];
                    j += 2;
                    continue;
                }
                if (text[j] == '"') {
                    // Two quotes in a row stand for one quote inside the string. They are kept
                    // doubled here, and decode_string reduces them to one.
                    if (j + 1 < text.size() && text[j + 1] == '"') {
                        body += "\"\"";
                        j += 2;
                        continue;
                    }
                    break;
                }
                body += text[j++];
            }
            t.kind = Token::Kind::String;
            t.text = decode_string(body, file, line);
            // Resumes just after the closing quote.
            i = j + 1;
        } else if (std::string("{}(),|+-~&").find(c) != std::string::npos) {
            t.kind = Token::Kind::Punct;
            t.text = std::string(1, c);
            ++i;
        } else {
            throw RcError(file, line, std::string("unexpected character '") + c + "'");
        }
        out.push_back(std::move(t));
    }
}

}  // namespace rc
