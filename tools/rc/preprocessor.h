// Reads a resource script and the files it includes: removes comments, obeys
// #include, #define, #undef, #ifdef, #ifndef, #if, #else, #endif and
// #pragma once, and collects the tokens of the script proper.
//
// Header files (.h, .hpp) contribute only their directives, so that a header
// shared with C++ code may hold declarations the compiler cannot read.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/rc/token.h"

namespace rc {

class Preprocessor {
public:
    explicit Preprocessor(std::vector<std::string> include_dirs)
        : include_dirs_(std::move(include_dirs)) {}

    // Reads the script; throws RcError on a fault (with file and line).
    void run(const std::string& path);

    const std::vector<Token>& tokens() const { return tokens_; }

    // The replacement tokens of an object-like macro, or nullptr. A macro whose
    // text could not be read as tokens answers an empty replacement with
    // `unreadable` set.
    struct Macro {
        std::vector<Token> tokens;
        bool unreadable = false;
        std::string file;
        int line = 0;
    };
    const Macro* macro(const std::string& name) const;

    // Finds a file named in the script: relative to the directory of the file
    // that names it, then in each include directory. nullopt when not found.
    std::optional<std::string> locate(const std::string& name, const std::string& from) const;

    // Every file read (for dependency lists).
    const std::vector<std::string>& files_read() const { return files_read_; }

private:
    void read_file(const std::string& path, int depth);
    void directive(const std::string& text, const std::string& file, int line, int depth);
    bool evaluate_condition(const std::string& text, const std::string& file, int line) const;
    bool active() const;

    struct Conditional {
        bool taking;  // this branch is being read
        bool taken;   // some branch of this #if has been read
        bool parent_active;
    };

    std::vector<std::string> include_dirs_;
    std::vector<Token> tokens_;
    std::map<std::string, Macro> macros_;
    std::set<std::string> once_;
    std::vector<Conditional> conditions_;
    std::vector<std::string> files_read_;
};

}  // namespace rc
