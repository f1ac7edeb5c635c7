// Splits one line of a resource script (comments already removed) into
// tokens.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/token.h"

namespace rc {

class Lexer {
public:
    // Appends the tokens of `text` to `out`; throws RcError for a malformed
    // number, an unterminated string or an unknown character.
    static void tokenize(const std::string& text, const std::string& file, int line,
                         std::vector<Token>& out);

    // Decodes the escapes of a string literal's body: \n \t \r \a \\ \" \0,
    // octal \ddd, \xHH, and "" for one quote. Throws RcError on a bad escape.
    static std::string decode_string(const std::string& body, const std::string& file, int line);
};

}  // namespace rc
