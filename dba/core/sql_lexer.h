#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dba {

// One token of SQL text, found the way SQLite's tokenizer finds them, so that
// byte offsets agree with the engine's.
struct SqlToken {
    enum class Kind {
        End,         // no more tokens
        Word,        // a bare word: keyword or identifier
        QuotedName,  // "x", `x` or [x]
        String,      // 'x'
        Number,
        Blob,      // X'..'
        Variable,  // ?, ?N, :x, @x, $x
        Operator,  // punctuation, including ';'
        Illegal,   // a character or unterminated quote that starts no token
    };
    Kind kind = Kind::End;
    std::size_t offset = 0;  // byte offset in the text
    std::size_t length = 0;  // bytes
    std::string_view text;
};

// Splits UTF-8 SQL text into tokens, skipping spaces and comments.
class SqlLexer {
public:
    // Takes the text (which must outlive the lexer) and the offset to start at.
    explicit SqlLexer(std::string_view text, std::size_t start = 0) : text_(text), at_(start) {}

    // Answers the next token; End (at the text's length) when there is none.
    SqlToken next();

    // Takes a word token's text; answers it in upper case (ASCII only).
    static std::string upper(std::string_view word);

private:
    std::string_view text_;
    std::size_t at_;
};

// Takes a UTF-8 text and a byte offset; answers the length in bytes of the
// token that begins there (0 at the end of the text).
std::size_t sql_token_length(std::string_view text, std::size_t offset);

// Takes a UTF-8 text and the offset where a statement begins; answers the
// offset just behind the statement's last token before its ';' (or the end).
std::size_t sql_statement_end(std::string_view text, std::size_t start);

// Takes a UTF-8 text and an offset; answers the offset of the first token at
// or after it (the text's length when only spaces and comments follow).
std::size_t sql_skip_space(std::string_view text, std::size_t offset);

}  // namespace dba
