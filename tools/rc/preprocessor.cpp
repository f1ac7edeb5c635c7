#include "tools/rc/preprocessor.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "tools/rc/lexer.h"
#include "tools/rc/rc_error.h"

namespace rc {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxIncludeDepth = 32;

bool is_header(const std::string& path) {
    const std::string ext = fs::path(path).extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".hh";
}

// The casts to unsigned char keep isspace defined for bytes above 127.
std::string trim(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// Splits a directive line into its word and the rest.
void split_word(const std::string& s, std::string& word, std::string& rest) {
    // The word is the leading run of letters, digits and underscores, so "define ID 5" gives the
    // word "define" and the rest "ID 5".
    std::size_t i = 0;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
        ++i;
    word = s.substr(0, i);
    rest = trim(s.substr(i));
}

}  // namespace

// The pointer points into macros_ and stays valid until that entry is erased by #undef; a
// redefinition changes what it points to.
const Preprocessor::Macro* Preprocessor::macro(const std::string& name) const {
    auto it = macros_.find(name);
    return it == macros_.end() ? nullptr : &it->second;
}

std::optional<std::string> Preprocessor::locate(const std::string& name,
                                                const std::string& from) const {
    // A relative name is tried first beside the including file, then in each include directory in
    // order, and the first regular file wins, so a local file hides one of the same name in an
    // include directory.
    std::vector<fs::path> candidates;
    if (fs::path(name).is_absolute()) {
        candidates.push_back(name);
    } else {
        candidates.push_back(fs::path(from).parent_path() / name);
        for (const auto& dir : include_dirs_)
            candidates.push_back(fs::path(dir) / name);
    }
    for (const auto& p : candidates) {
        // The error_code form makes a missing or unreadable path count as not found instead of
        // throwing.
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.lexically_normal().string();
    }
    return std::nullopt;
}

// The pushed taking flag already includes the parent's state, so only the innermost condition
// needs checking.
bool Preprocessor::active() const {
    return conditions_.empty() || conditions_.back().taking;
}

void Preprocessor::run(const std::string& path) {
    read_file(path, 0);
    if (!conditions_.empty()) throw RcError(path, 0, "#if without #endif");
}

void Preprocessor::read_file(const std::string& path, int depth) {
    std::error_code ec;
    const std::string key = fs::weakly_canonical(path, ec).string();
    if (once_.count(key)) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RcError(path, 0, "cannot open file");
    files_read_.push_back(path);
    const bool header = is_header(path);
    // Each file must close every #if it opens; the count at entry is compared after its last line.
    const std::size_t conditions_at_start = conditions_.size();

    std::string raw;
    int line_number = 0;
    bool in_comment = false;
    std::string pending;  // a line continued with a backslash
    int pending_line = 0;
    while (std::getline(in, raw)) {
        ++line_number;
        // CRLF lines lose their carriage return so that a trailing backslash is still seen.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Remove comments, keeping strings intact.
        std::string text;
        bool in_string = false;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // in_comment survives from one line to the next, so a block comment spanning lines
            // swallows them until its closing marker.
            if (in_comment) {
                if (raw[i] == '*' && i + 1 < raw.size() && raw[i + 1] == '/') {
                    in_comment = false;
                    ++i;
                }
                continue;
            }
            // Inside a string a backslash copies the next character too, so an escaped quote does
            // not end the string and comment markers in strings stay text.
            if (in_string) {
                text += raw[i];
                if (raw[i] == '\\' && i + 1 < raw.size()) {
                    text += raw[++i];
                } else if (raw[i] == '"') {
                    in_string = false;
                }
                continue;
            }
            if (raw[i] == '"') {
                in_string = true;
                text += raw[i];
            } else if (raw[i] == '/' && i + 1 < raw.size() && raw[i + 1] == '/') {
                break;
            } else if (raw[i] == '/' && i + 1 < raw.size() && raw[i + 1] == '*') {
                in_comment = true;
                text += ' ';
                ++i;
            } else {
                text += raw[i];
            }
        }
        if (pending.empty()) pending_line = line_number;
        // The backslash is tested after comments are removed, so a backslash followed by a //
        // comment still continues the line; the pieces are joined with a space.
        if (!text.empty() && text.back() == '\\') {
            text.pop_back();
            pending += text + " ";
            continue;
        }
        const std::string full = pending + text;
        pending.clear();
        const std::string trimmed = trim(full);
        // Directives are handled even in headers and skipped text, so the condition stack stays
        // balanced.
        if (!trimmed.empty() && trimmed[0] == '#') {
            directive(trim(trimmed.substr(1)), path, pending_line, depth);
        } else if (!header && active() && !trimmed.empty()) {
            Lexer::tokenize(full, path, pending_line, tokens_);
        }
    }
    if (conditions_.size() != conditions_at_start)
        throw RcError(path, line_number, "#if without #endif at the end of the file");
}

bool Preprocessor::evaluate_condition(const std::string& text, const std::string& file,
                                      int line) const {
    std::string s = trim(text);
    bool negate = false;
    // Each leading ! toggles negate, so "!!X" gives the same result as "X".
    while (!s.empty() && s[0] == '!') {
        negate = !negate;
        s = trim(s.substr(1));
    }
    bool value = false;
    if (s.rfind("defined", 0) == 0) {
        std::string name = trim(s.substr(7));
        if (!name.empty() && name.front() == '(' && name.back() == ')')
            name = trim(name.substr(1, name.size() - 2));
        value = macros_.count(name) > 0;
    } else if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0]))) {
        try {
            // Base 0 lets stoul read 0x hex and leading-0 octal as well as decimal; a value too
            // large for unsigned long throws and is reported here.
            value = std::stoul(s, nullptr, 0) != 0;
        } catch (const std::exception&) {
            throw RcError(file, line, "unreadable number in #if '" + text + "'");
        }
    } else if (const Macro* m = macro(s);
               m != nullptr && m->tokens.size() == 1 && m->tokens[0].kind == Token::Kind::Number) {
        value = m->tokens[0].value != 0;
    } else if (!s.empty() && (std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_') &&
               macro(s) == nullptr) {
        value = false;  // an undefined name counts as 0
    } else {
        throw RcError(file, line, "unsupported #if expression '" + text + "'");
    }
    return negate ? !value : value;
}

void Preprocessor::directive(const std::string& text, const std::string& file, int line,
                             int depth) {
    std::string word;
    std::string rest;
    split_word(text, word, rest);

    // The condition is evaluated only in active text, but an entry is pushed either way, so the
    // matching #endif pops the right one.
    if (word == "ifdef" || word == "ifndef" || word == "if") {
        bool cond = false;
        if (active()) {
            if (word == "if") {
                cond = evaluate_condition(rest, file, line);
            } else {
                std::string name;
                std::string ignored;
                split_word(rest, name, ignored);
                cond = macros_.count(name) > 0;
                if (word == "ifndef") cond = !cond;
            }
        }
        const bool parent = active();
        // Entries hold taking, taken and parent_active: "#if 0", "#elif 1", "#else" pushes
        // {false,false,true}, #elif sets taking and taken, and #else then stops taking because a
        // branch was taken.
        conditions_.push_back({parent && cond, parent && cond, parent});
        return;
    }
    if (word == "elif") {
        if (conditions_.empty()) throw RcError(file, line, "#elif without #if");
        auto& c = conditions_.back();
        // The && short-circuits, so the #elif expression is not evaluated under an inactive parent
        // or after a taken branch, and an unsupported expression there raises no error.
        const bool cond = c.parent_active && !c.taken && evaluate_condition(rest, file, line);
        c.taking = cond;
        c.taken = c.taken || cond;
        return;
    }
    if (word == "else") {
        if (conditions_.empty()) throw RcError(file, line, "#else without #if");
        auto& c = conditions_.back();
        c.taking = c.parent_active && !c.taken;
        c.taken = true;
        return;
    }
    if (word == "endif") {
        if (conditions_.empty()) throw RcError(file, line, "#endif without #if");
        conditions_.pop_back();
        return;
    }
    // Every other directive in skipped text is ignored, including unknown ones and #error.
    if (!active()) return;

    if (word == "include") {
        if (rest.size() < 2 || !((rest.front() == '"' && rest.back() == '"') ||
                                 (rest.front() == '<' && rest.back() == '>')))
            throw RcError(file, line, "#include needs a \"file\" or <file>");
        const std::string name = rest.substr(1, rest.size() - 2);
        if (depth >= kMaxIncludeDepth) throw RcError(file, line, "#include nested too deeply");
        const auto found = locate(name, file);
        if (!found) throw RcError(file, line, "cannot find include file '" + name + "'");
        read_file(*found, depth + 1);
    } else if (word == "define") {
        std::string name;
        std::string body;
        split_word(rest, name, body);
        if (name.empty()) throw RcError(file, line, "#define without a name");
        // Only a parenthesis directly after the name marks a function-like macro, which is
        // dropped; "ID (5)" with a space is an ordinary macro whose body is "(5)".
        const std::size_t after_name = rest.find(name) + name.size();
        if (after_name < rest.size() && rest[after_name] == '(') return;  // function-like: unused
        Macro m;
        m.file = file;
        m.line = line;
        // A body the lexer cannot read still defines the name, marked unreadable with no tokens,
        // so #ifdef still sees it.
        try {
            Lexer::tokenize(body, file, line, m.tokens);
        } catch (const std::exception&) {
            m.tokens.clear();
            m.unreadable = true;
        }
        // A redefinition replaces the earlier macro without any message.
        macros_[name] = std::move(m);
    } else if (word == "undef") {
        std::string name;
        std::string ignored;
        split_word(rest, name, ignored);
        macros_.erase(name);
    } else if (word == "pragma") {
        if (trim(rest) == "once") {
            std::error_code ec;
            // Only later reads of this file are skipped; the current read continues to its end.
            once_.insert(fs::weakly_canonical(file, ec).string());
        }
    } else if (word == "error") {
        throw RcError(file, line, "#error " + rest);
    } else {
        throw RcError(file, line, "unknown directive #" + word);
    }
}

}  // namespace rc
