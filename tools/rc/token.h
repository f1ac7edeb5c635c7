// A token of a resource script, with the place it was read from.
#pragma once

#include <cstdint>
#include <string>

namespace rc {

struct Token {
    enum class Kind { Identifier, Number, String, Punct, End };

    Kind kind = Kind::End;
    std::string text;         // identifier, punctuation, or string contents (escapes decoded)
    std::uint32_t value = 0;  // numbers
    bool is_long = false;     // a number written with an L suffix
    std::string file;
    int line = 0;

    bool is(Kind k, const char* t) const { return kind == k && text == t; }
    bool is_punct(const char* t) const { return is(Kind::Punct, t); }
};

}  // namespace rc
