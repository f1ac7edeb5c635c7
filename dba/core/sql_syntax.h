#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/sql_lexer.h"

namespace dba {

// What the DBA's own SQL grammar says of a text.
struct SyntaxReport {
    bool ok = true;                     // the text parsed to its end
    std::size_t offset = 0;             // when !ok: byte offset of the token it failed at
    std::size_t length = 0;             // when !ok: that token's length in bytes (0 at the end)
    std::vector<std::string> expected;  // when !ok: the tokens that could stand there
};

// Takes UTF-8 SQL text (statements separated by ';') and its dialect; parses
// it with the DBA's grammar and answers where it first fails and which tokens
// could stand there (keywords in upper case, "identifier", "string", "number",
// "blob", "parameter", punctuation as itself, "end of query"). The list is
// computed with lookahead correction, so every token in it would be accepted
// there.
SyntaxReport check_syntax(std::string_view text, SqlDialect dialect = SqlDialect::SQLite);

}  // namespace dba
