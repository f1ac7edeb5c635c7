// Compiles the tokens of a resource script into resources.
//
// Statements understood (keywords in any letter case):
//   STRINGTABLE [options] BEGIN id, "text" ... END
//   name MENU [options] BEGIN POPUP "text" [, options] BEGIN ... END
//                             MENUITEM "text", id [, options]
//                             MENUITEM SEPARATOR ... END
//     options: GRAYED INACTIVE CHECKED MENUBREAK MENUBARBREAK HELP
//   name ACCELERATORS [options] BEGIN event, id [, ASCII | VIRTKEY]
//     [, NOINVERT] [, SHIFT] [, CONTROL] [, ALT] ... END
//     event: "^X" (a control character), "a" (a character), or a number
//   name DIALOG [options] x, y, cx, cy [STYLE s] [CAPTION "t"] [FONT n, "face"]
//     [CLASS "c"] [MENU m] BEGIN controls END
//   name ICON "file"                     (the icon text form, icon_text.h)
//   name type "file" | name type BEGIN data END     (custom types, RCDATA)
//     data: strings (their bytes, no terminator), numbers (a word; with the L
//     suffix a double word), separated by commas
//   NAMETABLE BEGIN TYPE number, "name" | type, number, "name" ... END
//
// A name is a number, a quoted text or an identifier (a #define'd identifier
// stands for its number). Numbers may be expressions of numbers, defined
// names, parentheses, unary - and ~, and binary | & + -. A control's optional
// style is combined with the control's default style: each term is added,
// each NOT term removed, left to right. Load options (PRELOAD, LOADONCALL,
// FIXED, MOVEABLE, DISCARDABLE, PURE, IMPURE) are accepted and ignored.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/rc/compiled_script.h"
#include "tools/rc/preprocessor.h"
#include "tools/rc/token.h"

namespace rc {

class Parser {
public:
    explicit Parser(const Preprocessor& pre) : Parser(pre, pre.tokens(), 0) {}

    // Compiles the whole script; throws RcError at the first fault.
    CompiledScript parse();

private:
    // A parser over other tokens (a macro's replacement), `depth` macros deep.
    Parser(const Preprocessor& pre, const std::vector<Token>& tokens, int depth);

    const Token& peek(std::size_t ahead = 0) const;
    const Token& next();
    bool at_end() const;
    bool peek_keyword(const char* word, std::size_t ahead = 0) const;
    bool accept_keyword(const char* word);
    bool accept_punct(const char* p);
    void expect_punct(const char* p, const char* what);
    void expect_begin(const char* what);
    bool accept_end();
    [[noreturn]] void fail(const Token& at, const std::string& message) const;

    std::uint32_t expression();
    std::uint32_t unary();
    std::uint32_t primary();
    std::uint32_t macro_value(const Token& name, int depth);
    std::uint32_t style_expression(std::uint32_t initial);
    std::uint16_t word_value(const char* what);
    std::int16_t coordinate(const char* what);
    std::string string_value(const char* what);
    ResourceKey resource_key();
    void skip_load_options();

    void string_table();
    void menu(const ResourceKey& name);
    void menu_items(std::vector<std::uint8_t>& out, int depth);
    void accelerators(const ResourceKey& name);
    void dialog(const ResourceKey& name);
    void dialog_control(std::vector<std::uint8_t>& out);
    void icon(const ResourceKey& name, const Token& at);
    void custom(const ResourceKey& type, const ResourceKey& name);
    void name_table();
    void add(const ResourceKey& type, const ResourceKey& name, std::vector<std::uint8_t> data,
             const Token& at);

    const Preprocessor& pre_;
    const std::vector<Token>& tokens_;
    std::size_t pos_ = 0;
    int macro_depth_ = 0;
    Token end_token_;  // answered past the last token; placed at the last token's line
    CompiledScript script_;
    std::map<std::uint16_t, std::string> strings_;
};

}  // namespace rc
