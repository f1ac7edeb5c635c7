#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dba {

// The SQL dialects the DBA's engines speak. They differ in how a text splits
// into tokens (quotes, comments, parameters, operators) and in the keywords
// that may be offered where a statement fails.
enum class SqlDialect {
    SQLite,      // "x", `x` and [x] names; ?N, :x, @x, $x parameters
    PostgreSQL,  // "x" names; E'x' and $tag$x$tag$ strings; $N parameters;
                 // nested comments; operators of several symbol characters
};

// One token of SQL text, found the way the dialect's engine finds them, so
// that byte offsets agree with the engine's.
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
    // Takes the text (which must outlive the lexer), the offset to start at
    // and the dialect.
    explicit SqlLexer(std::string_view text, std::size_t start = 0,
                      SqlDialect dialect = SqlDialect::SQLite)
        : text_(text), at_(start), dialect_(dialect) {}

    // Answers the next token; End (at the text's length) when there is none.
    SqlToken next();

    // Takes a word token's text; answers it in upper case (ASCII only).
    static std::string upper(std::string_view word);

private:
    // Skips spaces and comments.
    void skip_space();
    // Takes the offset of a '$'; answers the end of the dollar-quoted string
    // that starts there (PostgreSQL), 0 when none starts there, or npos when
    // it is not closed.
    std::size_t dollar_string_end(std::size_t at) const;

    std::string_view text_;
    std::size_t at_;
    SqlDialect dialect_;
};

// Takes a UTF-8 text, a byte offset and the dialect; answers the length in
// bytes of the token that begins there (0 at the end of the text).
std::size_t sql_token_length(std::string_view text, std::size_t offset,
                             SqlDialect dialect = SqlDialect::SQLite);

// Takes a UTF-8 text, the offset where a statement begins and the dialect;
// answers the offset just behind the statement's last token before its ';'
// (or the end).
std::size_t sql_statement_end(std::string_view text, std::size_t start,
                              SqlDialect dialect = SqlDialect::SQLite);

// Takes a UTF-8 text, an offset and the dialect; answers the offset of the
// first token at or after it (the text's length when only spaces and comments
// follow).
std::size_t sql_skip_space(std::string_view text, std::size_t offset,
                           SqlDialect dialect = SqlDialect::SQLite);

}  // namespace dba
