/*
 * Parses the token stream of a preprocessed resource script into compiled resources. parse reads
 * the statements one after another. Each statement method reads its own syntax, encodes its
 * resource with a ByteWriter and hands it to add, which refuses a repeated type and name. Numbers
 * are constant expressions in which every identifier is a macro, evaluated by a nested Parser over
 * that macro's tokens. String table entries from all STRINGTABLE statements are gathered and only
 * grouped into blocks of 16 at the end of parse. Every fault throws RcError at the file and line
 * of the offending token.
 */
#include "tools/rc/parser.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>

#include "tools/rc/byte_writer.h"
#include "tools/rc/icon_text.h"
#include "tools/rc/rc_error.h"
#include "win/keys.h"
#include "win/styles.h"

namespace rc {

namespace {

// Numeric resource types written into the compiled script. The string table type is produced only
// at the end of parse.
constexpr std::uint16_t kIcon = 3;
constexpr std::uint16_t kMenu = 4;
constexpr std::uint16_t kDialog = 5;
constexpr std::uint16_t kString = 6;
constexpr std::uint16_t kAccelerator = 9;
constexpr std::uint16_t kRcData = 10;
// Limits on macro nesting and menu nesting; going past either is reported as an error rather than
// recursing without bound.
constexpr int kMaxMacroDepth = 32;
constexpr int kMaxMenuDepth = 8;
// Flag set on the last accelerator entry, just as MF_END marks the last item of a menu list.
constexpr std::uint8_t kLastAccelerator = 0x80;

// Compares a whole token with a keyword, ignoring case. A prefix does not match, because both must
// end at the same point.
bool iequals(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

// Load and memory options that may follow a resource type; they are accepted and discarded.
const char* const kLoadOptions[] = {"PRELOAD",     "LOADONCALL", "FIXED", "MOVEABLE",
                                    "DISCARDABLE", "PURE",       "IMPURE"};

// The kinds of control statement and what they imply.
struct ControlKind {
    const char* keyword;
    bool has_text;
    std::uint8_t class_ordinal;
    std::uint32_t default_style;
};

// For each control keyword: whether a text comes before the id, its predefined class ordinal, and
// its style before any explicit style. WS_CHILD and WS_VISIBLE are added when the control is
// parsed.
const ControlKind kControlKinds[] = {
    {"LTEXT", true, CTLCLASS_STATIC, SS_LEFT | WS_GROUP},
    {"RTEXT", true, CTLCLASS_STATIC, SS_RIGHT | WS_GROUP},
    {"CTEXT", true, CTLCLASS_STATIC, SS_CENTER | WS_GROUP},
    {"PUSHBUTTON", true, CTLCLASS_BUTTON, BS_PUSHBUTTON | WS_TABSTOP},
    {"DEFPUSHBUTTON", true, CTLCLASS_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"CHECKBOX", true, CTLCLASS_BUTTON, BS_CHECKBOX | WS_TABSTOP},
    {"AUTOCHECKBOX", true, CTLCLASS_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"RADIOBUTTON", true, CTLCLASS_BUTTON, BS_RADIOBUTTON | WS_TABSTOP},
    {"AUTORADIOBUTTON", true, CTLCLASS_BUTTON, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {"GROUPBOX", true, CTLCLASS_BUTTON, BS_GROUPBOX},
    {"ICON", true, CTLCLASS_STATIC, SS_ICON},
    {"EDITTEXT", false, CTLCLASS_EDIT, ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"LISTBOX", false, CTLCLASS_LISTBOX, LBS_NOTIFY | WS_BORDER},
    {"SCROLLBAR", false, CTLCLASS_SCROLLBAR, SBS_HORZ},
    {"COMBOBOX", false, CTLCLASS_COMBOBOX, CBS_SIMPLE | WS_TABSTOP},
};

struct PredefinedClass {
    const char* name;
    std::uint8_t ordinal;
};
// Class names that a CONTROL statement can give in order to get a class ordinal instead of a
// written class name; matched ignoring case.
const PredefinedClass kPredefinedClasses[] = {
    {"BUTTON", CTLCLASS_BUTTON},       {"EDIT", CTLCLASS_EDIT},
    {"STATIC", CTLCLASS_STATIC},       {"LISTBOX", CTLCLASS_LISTBOX},
    {"SCROLLBAR", CTLCLASS_SCROLLBAR}, {"COMBOBOX", CTLCLASS_COMBOBOX},
};

struct MenuOption {
    const char* keyword;
    std::uint16_t flag;
};
const MenuOption kMenuOptions[] = {
    {"GRAYED", MF_GRAYED},       {"INACTIVE", MF_DISABLED},         {"CHECKED", MF_CHECKED},
    {"MENUBREAK", MF_MENUBREAK}, {"MENUBARBREAK", MF_MENUBARBREAK}, {"HELP", MF_HELP},
};

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failure part way through reading gives nullopt, just as a failed open does.
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

// ---- Token access ---------------------------------------------------------

Parser::Parser(const Preprocessor& pre, const std::vector<Token>& tokens, int depth)
    : pre_(pre), tokens_(tokens), macro_depth_(depth) {
    // peek returns end_token_ for any read past the last token. It takes the file and line of that
    // last token, so an error about a missing item names the line where the input stopped.
    if (!tokens_.empty()) {
        end_token_.file = tokens_.back().file;
        end_token_.line = tokens_.back().line;
    }
}

const Token& Parser::peek(std::size_t ahead) const {
    if (pos_ + ahead < tokens_.size()) return tokens_[pos_ + ahead];
    return end_token_;
}

// Does not advance past the end, so repeated calls at the end keep returning end_token_.
const Token& Parser::next() {
    const Token& t = peek();
    if (pos_ < tokens_.size()) ++pos_;
    return t;
}

bool Parser::at_end() const {
    return pos_ >= tokens_.size();
}

bool Parser::peek_keyword(const char* word, std::size_t ahead) const {
    const Token& t = peek(ahead);
    return t.kind == Token::Kind::Identifier && iequals(t.text, word);
}

bool Parser::accept_keyword(const char* word) {
    if (!peek_keyword(word)) return false;
    next();
    return true;
}

bool Parser::accept_punct(const char* p) {
    if (!peek().is_punct(p)) return false;
    next();
    return true;
}

// Always throws, so code after a fail call is never reached.
void Parser::fail(const Token& at, const std::string& message) const {
    throw RcError(at.file, at.line, message);
}

void Parser::expect_punct(const char* p, const char* what) {
    if (!accept_punct(p)) {
        const Token& t = peek();
        fail(t, std::string("expected '") + p + "' " + what +
                    (t.kind == Token::Kind::End ? ", found the end of the script"
                                                : ", found '" + t.text + "'"));
    }
}

// Both BEGIN and '{' open a block, and accept_end takes both END and '}'; the two forms may be
// mixed.
void Parser::expect_begin(const char* what) {
    if (accept_keyword("BEGIN") || accept_punct("{")) return;
    fail(peek(), std::string("expected BEGIN ") + what);
}

bool Parser::accept_end() {
    return accept_keyword("END") || accept_punct("}");
}

// ---- Numbers --------------------------------------------------------------

std::uint32_t Parser::macro_value(const Token& name, int depth) {
    // Evaluates the macro's tokens with a fresh Parser one level deeper. Depth counts the nesting,
    // so a macro that refers to itself fails once the depth passes kMaxMacroDepth instead of
    // recursing without end.
    const Preprocessor::Macro* m = pre_.macro(name.text);
    if (m == nullptr) fail(name, "'" + name.text + "' is not defined");
    if (m->unreadable || m->tokens.empty())
        fail(name, "'" + name.text + "' (defined at " + m->file + ":" + std::to_string(m->line) +
                       ") has no numeric value");
    if (depth > kMaxMacroDepth) fail(name, "'" + name.text + "' is defined in terms of itself");
    Parser sub(pre_, m->tokens, depth + 1);
    const std::uint32_t v = sub.expression();
    // The macro's tokens must form exactly one expression; a definition such as "1 2" fails here.
    if (!sub.at_end())
        fail(name, "'" + name.text + "' (defined at " + m->file + ":" + std::to_string(m->line) +
                       ") is not a numeric expression");
    return v;
}

std::uint32_t Parser::primary() {
    const Token& t = peek();
    if (t.kind == Token::Kind::Number) {
        next();
        return t.value;
    }
    if (t.is_punct("(")) {
        next();
        const std::uint32_t v = expression();
        expect_punct(")", "to close the parenthesis");
        return v;
    }
    // Any identifier inside an expression is taken as a macro name; an undefined one fails in
    // macro_value.
    if (t.kind == Token::Kind::Identifier) {
        const Token name = next();
        return macro_value(name, macro_depth_);
    }
    fail(t, t.kind == Token::Kind::End ? "expected a number, found the end of the script"
                                       : "expected a number, found '" + t.text + "'");
}

std::uint32_t Parser::unary() {
    // Unary minus wraps in 32 bits: -1 gives 0xFFFFFFFF.
    if (accept_punct("-")) return static_cast<std::uint32_t>(0u - unary());
    if (accept_punct("~")) return ~unary();
    if (accept_punct("+")) return unary();
    return primary();
}

// The binary operators share one precedence and apply left to right: 1 + 2 | 4 is (1 + 2) | 4 = 7,
// and 6 & 3 + 1 is (6 & 3) + 1 = 3.
std::uint32_t Parser::expression() {
    std::uint32_t v = unary();
    for (;;) {
        if (accept_punct("|")) {
            v |= unary();
        } else if (accept_punct("&")) {
            v &= unary();
        } else if (accept_punct("+")) {
            v += unary();
        } else if (accept_punct("-")) {
            v -= unary();
        } else {
            return v;
        }
    }
}

// Terms are joined by '|'. Each term is ORed into the value, unless NOT comes before it, in which
// case its bits are cleared. Starting from WS_CHILD | WS_VISIBLE, "NOT WS_VISIBLE | WS_BORDER"
// gives WS_CHILD | WS_BORDER. Each term is read by unary, so a term that uses + or & needs
// parentheses.
std::uint32_t Parser::style_expression(std::uint32_t initial) {
    std::uint32_t v = initial;
    do {
        if (accept_keyword("NOT")) {
            v &= ~unary();
        } else {
            v |= unary();
        }
    } while (accept_punct("|"));
    return v;
}

std::uint16_t Parser::word_value(const char* what) {
    const Token at = peek();
    const std::uint32_t v = expression();
    const auto s = static_cast<std::int32_t>(v);
    // Accepts 0 to 65535, and also -32768 to -1 read as signed 32 bits, which are stored as 32768
    // to 65535. So -1 is stored as 0xFFFF, while 65536 and -32769 fail.
    if (v > 0xFFFF && !(s < 0 && s >= -32768))
        fail(at, std::string(what) + " " + std::to_string(s) + " does not fit in 16 bits");
    return static_cast<std::uint16_t>(v);
}

std::int16_t Parser::coordinate(const char* what) {
    const Token at = peek();
    const auto v = static_cast<std::int32_t>(expression());
    // Coordinates are signed 16-bit; the range check is made on the expression's signed 32-bit
    // value.
    if (v < -32768 || v > 32767)
        fail(at, std::string(what) + " " + std::to_string(v) + " is out of range");
    return static_cast<std::int16_t>(v);
}

std::string Parser::string_value(const char* what) {
    const Token& t = peek();
    if (t.kind != Token::Kind::String) fail(t, std::string("expected a quoted ") + what);
    return next().text;
}

// A string, or an identifier that is not a macro, gives a text key. Anything else, a macro name
// included, must evaluate to a 16-bit number.
ResourceKey Parser::resource_key() {
    const Token& t = peek();
    if (t.kind == Token::Kind::String) return ResourceKey::of(next().text);
    if (t.kind == Token::Kind::Identifier && pre_.macro(t.text) == nullptr)
        return ResourceKey::of(next().text);
    return ResourceKey::of(word_value("resource number"));
}

// Repeats until a pass finds no option, so options may come in any order and any number of times.
void Parser::skip_load_options() {
    for (;;) {
        bool any = false;
        for (const char* opt : kLoadOptions) {
            if (accept_keyword(opt)) any = true;
        }
        if (!any) return;
    }
}

// ---- Statements -----------------------------------------------------------

void Parser::add(const ResourceKey& type, const ResourceKey& name, std::vector<std::uint8_t> data,
                 const Token& at) {
    // Scans every earlier resource. Text keys are compared ignoring case, and a number never
    // equals a text.
    for (const auto& r : script_.resources) {
        const bool same_type = r.type.is_number == type.is_number &&
                               (type.is_number ? r.type.number == type.number
                                               : iequals(r.type.name, type.name.c_str()));
        const bool same_name = r.name.is_number == name.is_number &&
                               (name.is_number ? r.name.number == name.number
                                               : iequals(r.name.name, name.name.c_str()));
        if (same_type && same_name)
            fail(at, "resource " + name.describe() + " of type " + type.describe() +
                         " is defined twice");
    }
    script_.resources.push_back(CompiledResource{type, name, std::move(data)});
}

// Each top-level statement is STRINGTABLE, NAMETABLE, or a name followed by a type keyword or a
// custom type key.
CompiledScript Parser::parse() {
    while (!at_end()) {
        const Token start = peek();
        if (accept_keyword("STRINGTABLE")) {
            string_table();
            continue;
        }
        if (accept_keyword("NAMETABLE")) {
            name_table();
            continue;
        }
        const ResourceKey name = resource_key();
        const Token type_token = peek();
        // A name at the end of the script has no type; the error is reported at the name.
        if (type_token.kind == Token::Kind::End) fail(start, "resource without a type");
        if (accept_keyword("MENU")) {
            menu(name);
        } else if (accept_keyword("ACCELERATORS")) {
            accelerators(name);
        } else if (accept_keyword("DIALOG")) {
            dialog(name);
        } else if (accept_keyword("ICON")) {
            icon(name, type_token);
        } else if (accept_keyword("RCDATA")) {
            custom(ResourceKey::of(kRcData), name);
        } else if (type_token.kind == Token::Kind::Identifier ||
                   type_token.kind == Token::Kind::Number ||
                   type_token.kind == Token::Kind::String) {
            // Any other identifier, number or string is the resource's own type key, read in the
            // same way as a name.
            custom(resource_key(), name);
        } else {
            fail(type_token, "expected a resource type, found '" + type_token.text + "'");
        }
    }

    // The string table, in blocks of 16.
    std::map<std::uint16_t, std::vector<std::string>> blocks;
    for (const auto& [id, text] : strings_) {
        // String id N goes to block N/16 + 1, at slot N % 16: id 35 goes to block 3, slot 3.
        auto& block = blocks[static_cast<std::uint16_t>((id >> 4) + 1)];
        // Slots that no string fills stay empty and are encoded as a single zero length byte.
        block.resize(16);
        block[id & 0x0F] = text;
    }
    for (const auto& [number, block] : blocks) {
        ByteWriter out;
        for (const auto& s : block) {
            // Each string is a length byte followed by its bytes, with no terminator. string_table
            // keeps every length between 1 and 255.
            out.byte(static_cast<std::uint8_t>(s.size()));
            out.raw(s);
        }
        // The string blocks are pushed directly rather than through add. They come after every
        // resource defined by a statement.
        script_.resources.push_back(
            CompiledResource{ResourceKey::of(kString), ResourceKey::of(number), out.bytes()});
    }
    return script_;
}

void Parser::string_table() {
    skip_load_options();
    expect_begin("after STRINGTABLE");
    while (!accept_end()) {
        const Token at = peek();
        if (at.kind == Token::Kind::End) fail(at, "STRINGTABLE without END");
        const std::uint16_t id = word_value("string id");
        // The comma between the id and the text is optional.
        accept_punct(",");
        const std::string text = string_value("string");
        if (text.size() > 255)
            fail(at, "string " + std::to_string(id) + " is longer than 255 characters");
        if (text.empty()) fail(at, "string " + std::to_string(id) + " is empty");
        // Ids must be unique across all STRINGTABLE statements, since they all share strings_.
        if (!strings_.emplace(id, text).second)
            fail(at, "string " + std::to_string(id) + " is defined twice");
    }
}

namespace {

struct MenuNode {
    std::uint16_t flags = 0;
    std::uint16_t command = 0;
    std::string text;
    std::vector<MenuNode> items;
};

// Each item is its flags, then its command unless it is a popup, then its zero-terminated text. A
// popup's items follow it at once, and the last item of every list carries MF_END.
void encode_menu(const std::vector<MenuNode>& items, ByteWriter& out) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuNode& n = items[i];
        std::uint16_t flags = n.flags;
        if (i + 1 == items.size()) flags |= MF_END;
        out.word(flags);
        if (!(n.flags & MF_POPUP)) out.word(n.command);
        out.text(n.text);
        if (n.flags & MF_POPUP) encode_menu(n.items, out);
    }
}

}  // namespace

// Builds the menu as a tree of MenuNode and then encodes it. Builder lets the nested list function
// recurse while it reaches the parser's token methods through p.
void Parser::menu(const ResourceKey& name) {
    const Token at = peek();
    skip_load_options();
    // Items are gathered first: the last of each list carries MF_END.
    struct Builder {
        Parser& p;
        std::vector<MenuNode> list(int depth, const Token& opener) {
            if (depth > kMaxMenuDepth) p.fail(opener, "menu nested too deeply");
            std::vector<MenuNode> items;
            p.expect_begin("to open the menu items");
            while (!p.accept_end()) {
                const Token t = p.peek();
                MenuNode n;
                if (p.accept_keyword("MENUITEM")) {
                    if (p.accept_keyword("SEPARATOR")) {
                        // A separator is an item with zero flags, command zero and empty text.
                        items.push_back(n);
                        continue;
                    }
                    n.text = p.string_value("menu item text");
                    p.expect_punct(",", "after the menu item text");
                    n.command = p.word_value("command number");
                    n.flags = options();
                } else if (p.accept_keyword("POPUP")) {
                    n.text = p.string_value("popup text");
                    n.flags = static_cast<std::uint16_t>(MF_POPUP | options());
                    // The POPUP token is passed as the opener, so errors in the popup's list name
                    // the POPUP line.
                    n.items = list(depth + 1, t);
                    if (n.items.empty()) p.fail(t, "popup \"" + n.text + "\" has no items");
                } else if (t.kind == Token::Kind::End) {
                    p.fail(opener, "menu without END");
                } else {
                    p.fail(t, "expected MENUITEM, POPUP or END, found '" + t.text + "'");
                }
                items.push_back(std::move(n));
            }
            return items;
        }
        std::uint16_t options() {
            std::uint16_t flags = 0;
            for (;;) {
                // Options may be separated by commas or by spaces. The comma is consumed only when
                // an option keyword follows it; a comma followed by anything else is left in
                // place.
                const std::size_t ahead = p.peek().is_punct(",") ? 1 : 0;
                bool found = false;
                for (const auto& o : kMenuOptions) {
                    if (p.peek_keyword(o.keyword, ahead)) {
                        if (ahead) p.next();
                        p.next();
                        flags |= o.flag;
                        found = true;
                        break;
                    }
                }
                if (!found) return flags;
            }
        }
    };
    Builder b{*this};
    // Nesting depth starts at 0; a list nested deeper than kMaxMenuDepth is refused.
    const std::vector<MenuNode> items = b.list(0, at);
    if (items.empty()) fail(at, "menu " + name.describe() + " has no items");
    ByteWriter out;
    // Two zero words come before the items in the encoded menu.
    out.word(0);
    out.word(0);
    encode_menu(items, out);
    add(ResourceKey::of(kMenu), name, out.bytes(), at);
}

void Parser::accelerators(const ResourceKey& name) {
    const Token at = peek();
    skip_load_options();
    expect_begin("after ACCELERATORS");
    struct Entry {
        std::uint8_t flags;
        std::uint16_t key;
        std::uint16_t command;
    };
    std::vector<Entry> entries;
    while (!accept_end()) {
        const Token t = peek();
        if (t.kind == Token::Kind::End) fail(at, "ACCELERATORS without END");
        std::uint16_t key = 0;
        bool control_char = false;
        std::string character;
        if (t.kind == Token::Kind::String) {
            character = next().text;
            // "^C" is a control character, its value being the uppercased letter minus '@': ^A is
            // 1, ^@ is 0 and ^_ is 31.
            if (character.size() == 2 && character[0] == '^') {
                const char c =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(character[1])));
                if (c < '@' || c > '_') fail(t, "\"" + character + "\" is not a control character");
                key = static_cast<std::uint16_t>(c - '@');
                control_char = true;
            } else if (character.size() == 1) {
                // A one-character string gives its unsigned byte value as the key.
                key = static_cast<unsigned char>(character[0]);
            } else {
                fail(t, "accelerator key \"" + character +
                            "\" must be one character or ^ and a letter");
            }
        } else {
            // Otherwise the key is a numeric expression.
            key = word_value("accelerator key");
        }
        expect_punct(",", "after the accelerator key");
        const std::uint16_t command = word_value("command number");
        std::uint8_t flags = 0;
        bool ascii = false;
        static const char* const kOptions[] = {"VIRTKEY", "ASCII",   "NOINVERT",
                                               "SHIFT",   "CONTROL", "ALT"};
        auto is_option = [&](std::size_t ahead) {
            return std::any_of(std::begin(kOptions), std::end(kOptions),
                               [&](const char* o) { return peek_keyword(o, ahead); });
        };
        for (;;) {
            // The comma before an option is optional, but a comma that is present must be followed
            // by an option.
            if (peek().is_punct(",")) {
                next();
                if (!is_option(0)) fail(peek(), "unknown accelerator option '" + peek().text + "'");
            } else if (!is_option(0)) {
                break;
            }
            const Token o = next();
            if (iequals(o.text, "VIRTKEY"))
                flags |= FVIRTKEY;
            else if (iequals(o.text, "ASCII"))
                ascii = true;
            else if (iequals(o.text, "NOINVERT"))
                flags |= FNOINVERT;
            else if (iequals(o.text, "SHIFT"))
                flags |= FSHIFT;
            else if (iequals(o.text, "CONTROL"))
                flags |= FCONTROL;
            else
                flags |= FALT;
        }
        if (ascii && (flags & FVIRTKEY)) fail(t, "an accelerator cannot be both ASCII and VIRTKEY");
        // SHIFT, CONTROL and ALT are allowed only with VIRTKEY, and a ^ control character cannot
        // be a VIRTKEY key.
        if (!(flags & FVIRTKEY) && (flags & (FSHIFT | FCONTROL | FALT)))
            fail(t, "SHIFT, CONTROL and ALT apply only to VIRTKEY accelerators");
        if ((flags & FVIRTKEY) && control_char)
            fail(t, "a VIRTKEY accelerator cannot be a control character");
        // A quoted VIRTKEY key is uppercased: "a" with VIRTKEY is stored as 'A'.
        if ((flags & FVIRTKEY) && !character.empty())
            key = static_cast<std::uint16_t>(std::toupper(key));
        entries.push_back({flags, key, command});
    }
    if (entries.empty()) fail(at, "accelerator table " + name.describe() + " is empty");
    ByteWriter out;
    // Each entry is a flag byte followed by the key and the command as words, five bytes in all.
    // The flag byte of the last entry also carries kLastAccelerator.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t flags = entries[i].flags;
        if (i + 1 == entries.size()) flags |= kLastAccelerator;
        out.byte(flags);
        out.word(entries[i].key);
        out.word(entries[i].command);
    }
    add(ResourceKey::of(kAccelerator), name, out.bytes(), at);
}

void Parser::dialog(const ResourceKey& name) {
    const Token at = peek();
    skip_load_options();
    const std::int16_t x = coordinate("x");
    expect_punct(",", "after the dialog's x");
    const std::int16_t y = coordinate("y");
    expect_punct(",", "after the dialog's y");
    const std::int16_t cx = coordinate("width");
    expect_punct(",", "after the dialog's width");
    const std::int16_t cy = coordinate("height");

    // The default style. STYLE replaces the style entirely, while CAPTION adds WS_CAPTION to the
    // style as it stands, so a STYLE that comes after CAPTION drops WS_CAPTION. DS_SETFONT is
    // added after all options have been read.
    std::uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    std::string caption;
    std::string class_name;
    std::uint16_t point_size = 0;
    std::string font;
    bool has_font = false;
    bool has_menu = false;
    ResourceKey menu_key;
    // The options after the size may come in any order; a repeated option overrides the earlier
    // value.
    for (;;) {
        if (accept_keyword("STYLE")) {
            style = style_expression(0);
        } else if (accept_keyword("CAPTION")) {
            caption = string_value("caption");
            style |= WS_CAPTION;
        } else if (accept_keyword("FONT")) {
            point_size = word_value("point size");
            expect_punct(",", "after the point size");
            font = string_value("font name");
            has_font = true;
        } else if (accept_keyword("CLASS")) {
            class_name = string_value("class name");
        } else if (accept_keyword("MENU")) {
            menu_key = resource_key();
            has_menu = true;
        } else {
            break;
        }
    }
    if (has_font) style |= DS_SETFONT;
    expect_begin("to open the dialog's controls");
    // Controls are encoded into a separate buffer first, because the header written below needs
    // their count.
    std::vector<std::uint8_t> controls;
    unsigned count = 0;
    while (!accept_end()) {
        if (peek().kind == Token::Kind::End) fail(at, "DIALOG without END");
        dialog_control(controls);
        ++count;
    }
    // The control count is stored in a single byte.
    if (count > 255) fail(at, "dialog " + name.describe() + " has more than 255 controls");

    ByteWriter out;
    out.dword(style);
    out.byte(static_cast<std::uint8_t>(count));
    out.word(static_cast<std::uint16_t>(x));
    out.word(static_cast<std::uint16_t>(y));
    out.word(static_cast<std::uint16_t>(cx));
    out.word(static_cast<std::uint16_t>(cy));
    // The menu field is a zero byte when there is no menu, 0xFF and a word for a numbered menu, or
    // the menu's zero-terminated name.
    if (!has_menu) {
        out.byte(0);
    } else if (menu_key.is_number) {
        out.byte(0xFF);
        out.word(menu_key.number);
    } else {
        out.text(menu_key.name);
    }
    // The class and the caption are always written, as a single zero byte when empty. The point
    // size and font follow only when FONT was given.
    out.text(class_name);
    out.text(caption);
    if (has_font) {
        out.word(point_size);
        out.text(font);
    }
    out.bytes().insert(out.bytes().end(), controls.begin(), controls.end());
    add(ResourceKey::of(kDialog), name, out.bytes(), at);
}

// Appends one encoded control to out_bytes: the rectangle as words, the id, the style, the class,
// the text and a zero byte.
void Parser::dialog_control(std::vector<std::uint8_t>& out_bytes) {
    const Token t = next();
    if (t.kind != Token::Kind::Identifier)
        fail(t, "expected a control statement, found '" + t.text + "'");

    std::string text;
    bool text_is_number = false;
    std::uint16_t text_number = 0;
    std::uint16_t id = 0;
    std::uint8_t class_ordinal = 0;
    std::string class_name;
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;

    auto read_text = [&]() {
        const Token& v = peek();
        if (v.kind == Token::Kind::String) {
            text = next().text;
        } else if (v.kind == Token::Kind::Identifier && pre_.macro(v.text) == nullptr) {
            text = next().text;  // an icon named without quotes
        } else {
            text_is_number = true;
            text_number = word_value("control text number");
        }
        expect_punct(",", "after the control text");
    };
    auto read_rect = [&](bool size_optional) {
        x = coordinate("x");
        expect_punct(",", "after the control's x");
        y = coordinate("y");
        // When size_optional is set, a missing comma after y ends the rectangle, and width and
        // height stay 0.
        if (size_optional && !peek().is_punct(",")) return false;
        expect_punct(",", "after the control's y");
        cx = coordinate("width");
        expect_punct(",", "after the control's width");
        cy = coordinate("height");
        return true;
    };

    if (iequals(t.text, "CONTROL")) {
        read_text();
        id = word_value("control id");
        expect_punct(",", "after the control id");
        const Token c = next();
        if (c.kind != Token::Kind::String && c.kind != Token::Kind::Identifier)
            fail(c, "expected the control's class");
        class_name = c.text;
        // A predefined class name gives its ordinal; any other class is written out by name.
        for (const auto& p : kPredefinedClasses) {
            if (iequals(class_name, p.name)) class_ordinal = p.ordinal;
        }
        expect_punct(",", "after the control class");
        // A CONTROL statement's style starts at WS_CHILD | WS_VISIBLE, so NOT can clear either of
        // them.
        style = style_expression(WS_CHILD | WS_VISIBLE);
        expect_punct(",", "after the control style");
        read_rect(false);
    } else {
        const ControlKind* kind = nullptr;
        for (const auto& k : kControlKinds) {
            if (iequals(t.text, k.keyword)) kind = &k;
        }
        if (kind == nullptr) fail(t, "unknown control statement '" + t.text + "'");
        class_ordinal = kind->class_ordinal;
        if (kind->has_text) read_text();
        id = word_value("control id");
        expect_punct(",", "after the control id");
        const bool is_icon = iequals(t.text, "ICON");
        // Only ICON may leave out the width and height.
        const bool sized = read_rect(is_icon);
        style = WS_CHILD | WS_VISIBLE | kind->default_style;
        if (accept_punct(",")) {
            if (is_icon && !sized) fail(t, "an ICON control's style follows its width and height");
            style = style_expression(style);
        }
    }

    ByteWriter out;
    out.word(static_cast<std::uint16_t>(x));
    out.word(static_cast<std::uint16_t>(y));
    out.word(static_cast<std::uint16_t>(cx));
    out.word(static_cast<std::uint16_t>(cy));
    out.word(id);
    out.dword(style);
    // The class is written as its ordinal in one byte, or as a zero-terminated name when there is
    // no ordinal.
    if (class_ordinal != 0) {
        out.byte(class_ordinal);
    } else {
        if (class_name.empty()) fail(t, "a control needs a class");
        out.text(class_name);
    }
    // A numeric text is written as 0xFF and a word; any other text as a zero-terminated string.
    if (text_is_number) {
        out.byte(0xFF);
        out.word(text_number);
    } else {
        out.text(text);
    }
    out.byte(0);  // no creation data
    out_bytes.insert(out_bytes.end(), out.bytes().begin(), out.bytes().end());
}

// at is the type token, so a repeated resource is reported there.
void Parser::icon(const ResourceKey& name, const Token& at) {
    skip_load_options();
    const Token f = peek();
    const std::string file = string_value("icon file name");
    // The preprocessor locates the file, given the file in which the name appeared.
    const auto path = pre_.locate(file, f.file);
    if (!path) fail(f, "cannot find icon file '" + file + "'");
    const auto text = read_file_bytes(*path);
    if (!text) fail(f, "cannot read icon file '" + *path + "'");
    // IconText::compile reports its faults against the icon file's path rather than the script's.
    add(ResourceKey::of(kIcon), name, IconText::compile(*text, *path), at);
}

void Parser::custom(const ResourceKey& type, const ResourceKey& name) {
    const Token at = peek();
    skip_load_options();
    ByteWriter out;
    // The data is either the bytes of a whole file or a BEGIN...END list of comma-separated items.
    if (peek().kind == Token::Kind::String) {
        const std::string file = next().text;
        const auto path = pre_.locate(file, at.file);
        if (!path) fail(at, "cannot find data file '" + file + "'");
        const auto bytes = read_file_bytes(*path);
        if (!bytes) fail(at, "cannot read data file '" + *path + "'");
        out.raw(*bytes);
    } else {
        expect_begin("or a quoted file name for the resource data");
        bool first = true;
        while (!accept_end()) {
            if (peek().kind == Token::Kind::End) fail(at, "resource data without END");
            if (!first) expect_punct(",", "between data items");
            first = false;
            // String items are copied without a terminator.
            if (peek().kind == Token::Kind::String) {
                out.raw(next().text);
                continue;
            }
            const Token v = peek();
            const std::uint32_t value = expression();
            // An item whose first token is a number literal with an L suffix is written as a
            // 4-byte dword. Any other item is written as a 2-byte word, even a macro whose own
            // number had L.
            if (v.kind == Token::Kind::Number && v.is_long) {
                out.dword(value);
            } else {
                if (value > 0xFFFF && static_cast<std::int32_t>(value) < -32768)
                    fail(v, "data value does not fit in a word (add L for a double word)");
                out.word(static_cast<std::uint16_t>(value));
            }
        }
    }
    add(type, name, out.bytes(), at);
}

// Unlike the other statements, NAMETABLE takes no load options before BEGIN.
void Parser::name_table() {
    const Token at = peek();
    expect_begin("after NAMETABLE");
    while (!accept_end()) {
        const Token t = peek();
        if (t.kind == Token::Kind::End) fail(at, "NAMETABLE without END");
        NameEntry e;
        // A TYPE entry names a numeric type. Any other entry names one resource by its type and
        // number, and that resource must be defined above the entry.
        if (accept_keyword("TYPE")) {
            e.type_number = word_value("type number");
            if (e.type_number == 0) fail(t, "type number 0 cannot be named");
            accept_punct(",");
            e.name = string_value("type name");
        } else {
            if (accept_keyword("MENU"))
                e.type_number = kMenu;
            else if (accept_keyword("DIALOG"))
                e.type_number = kDialog;
            else if (accept_keyword("ACCELERATORS"))
                e.type_number = kAccelerator;
            else if (accept_keyword("ICON"))
                e.type_number = kIcon;
            else if (accept_keyword("RCDATA"))
                e.type_number = kRcData;
            else
                e.type_number = word_value("type number");
            accept_punct(",");
            e.number = word_value("resource number");
            if (e.number == 0) fail(t, "resource number 0 cannot be named");
            accept_punct(",");
            e.name = string_value("resource name");
            // Only numbered types and names can match, so a resource with a text type or a text
            // name cannot be named here.
            const bool defined = std::any_of(
                script_.resources.begin(), script_.resources.end(), [&](const CompiledResource& r) {
                    return r.type.is_number && r.type.number == e.type_number && r.name.is_number &&
                           r.name.number == e.number;
                });
            if (!defined)
                fail(t, "name table names resource " + std::to_string(e.number) + " of type " +
                            std::to_string(e.type_number) + ", which is not defined above it");
        }
        // An empty name is refused for both kinds of entry.
        if (e.name.empty()) fail(t, "a name in the name table is empty");
        script_.names.push_back(e);
    }
}

}  // namespace rc
