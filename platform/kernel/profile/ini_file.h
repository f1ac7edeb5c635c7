// One initialisation file held as its lines, so that a change rewrites one
// line and keeps every other line, comment and blank as it was.
//
// Reading is forgiving: a line is a section header when it starts with '['
// (the name runs to ']' or the end of the line), a comment when it starts
// with ';', an entry when it holds '=' inside a section; anything else is
// kept but means nothing. Names match without regard to letter case; the
// first section and the first entry of a name win. Names and values lose the
// blanks around them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

namespace kernel {

class IniFile {
public:
    // The file at `path`; an empty file when it is missing or unreadable.
    static IniFile load(const std::string& path);

    // The value of `key` in `section`, or nothing when either is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // The key names of `section` in file order (each once), or nothing when
    // the section is missing.
    std::optional<std::vector<std::string>> keys(std::string_view section) const;

    // Sets the value, adding the entry at the end of its section, or the
    // section at the end of the file, when missing.
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Removes the entry; nothing happens when it is missing.
    void remove_key(std::string_view section, std::string_view key);
    // Removes the section header and every line up to the next section.
    void remove_section(std::string_view section);

    // Writes the file through a temporary file in the same folder, flushed
    // and renamed over the old one, keeping the old file's mode (0600 for a
    // new file). Answers 0, or the host error number with the old file
    // untouched when any step fails (EACCES when the user may not write the
    // old file: a read-only file is never replaced).
    int save(const std::string& path) const;

    // The whole text as it would be written.
    std::string text() const;

private:
    struct Line {
        std::string text;    // without its line ending
        std::string ending;  // "\r\n", "\n" or "" for a last line without one
    };

    // Index of the first header of `section`, or npos.
    std::size_t find_section(std::string_view section) const;
    // One past the last line of the section whose header is at `header`.
    std::size_t section_end(std::size_t header) const;
    // Index of the entry `key` in the section at `header`, or npos.
    std::size_t find_key(std::size_t header, std::string_view key) const;
    void insert_line(std::size_t at, std::string text);

    std::vector<Line> lines_;
    std::string newline_ = "\r\n";  // the ending given to new lines
};

}  // namespace kernel

#pragma GCC visibility pop
