/*
 * Parses a profile into lines that keep their own endings, and answers every lookup and edit by
 * scanning those lines afresh. find_section locates a header, section_end bounds its body at the
 * next header, and find_key searches only that range. Edits insert, rewrite or erase whole lines,
 * so text() reproduces every untouched byte and save writes exactly that text through an
 * AtomicFile.
 */
#include "platform/kernel/profile/ini_file.h"

#include <fcntl.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/kernel/io/atomic_file.h"
#include "platform/kernel/io/system_calls.h"
#include "platform/kernel/strings/cp1252.h"

namespace kernel {

namespace {

constexpr std::size_t npos = std::string::npos;

// `s` without the blanks (and a DOS end-of-file mark) around it.
std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\x1A'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// True when two names are equal with letter case folded.
bool same_name(std::string_view a, std::string_view b) {
    return ansi_compare_folded(a, b) == 0;
}

// The section name of a header line, or nothing for any other line.
std::optional<std::string_view> header_name(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    const auto close = line.find(']');
    // Without ']' the name runs to the end of the line, so "[Name" still counts as a header.
    if (close != npos) line = line.substr(0, close);
    return trim(line);
}

// The key and value of an entry line, or nothing for any other line.
std::optional<std::pair<std::string_view, std::string_view>> entry(std::string_view line) {
    const std::string_view trimmed = trim(line);
    // Comment and header lines are never entries even when they hold '='; "; a=b" is skipped.
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
    // Only the first '=' splits, so "k=a=b" gives key "k" and value "a=b".
    const auto equals = trimmed.find('=');
    if (equals == npos) return std::nullopt;
    return std::make_pair(trim(trimmed.substr(0, equals)), trim(trimmed.substr(equals + 1)));
}

}  // namespace

IniFile IniFile::load(const std::string& path) {
    IniFile file;
    std::ifstream in(path, std::ios::binary);
    // The result then has no lines, and newline_ keeps its "\r\n" default.
    if (!in) return file;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string data = buffer.str();
    std::size_t start = 0;
    bool first = true;
    // Empty data yields no lines, and a trailing '\n' adds no empty last line because the loop
    // stops at data.size(). Only a final line without '\n' keeps an empty ending.
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        Line line;
        if (end == npos) {
            line.text = data.substr(start);
            start = data.size();
        } else {
            // The end > start test keeps data[end - 1] inside the current line, so an empty line
            // after "\n" is never read as CRLF.
            const bool cr = end > start && data[end - 1] == '\r';
            line.text = data.substr(start, end - start - (cr ? 1 : 0));
            line.ending = cr ? "\r\n" : "\n";
            start = end + 1;
            // The first terminated line decides the ending given to every inserted line.
            if (first) file.newline_ = line.ending;
            first = false;
        }
        file.lines_.push_back(std::move(line));
    }
    return file;
}

std::size_t IniFile::find_section(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = header_name(lines_[i].text);
        // Only the first header of a name is found; later duplicates are never reached.
        if (name && same_name(*name, section)) return i;
    }
    return npos;
}

std::size_t IniFile::section_end(std::size_t header) const {
    std::size_t i = header + 1;
    // Blank and comment lines before the next header count as part of this section.
    while (i < lines_.size() && !header_name(lines_[i].text))
        ++i;
    return i;
}

std::size_t IniFile::find_key(std::size_t header, std::string_view key) const {
    const std::size_t end = section_end(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const auto e = entry(lines_[i].text);
        if (e && same_name(e->first, key)) return i;
    }
    return npos;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const std::size_t header = find_section(section);
    if (header == npos) return std::nullopt;
    const std::size_t at = find_key(header, key);
    if (at == npos) return std::nullopt;
    // entry() cannot be empty here because find_key matched this very line.
    return std::string(entry(lines_[at].text)->second);
}

std::optional<std::vector<std::string>> IniFile::keys(std::string_view section) const {
    const std::size_t header = find_section(section);
    if (header == npos) return std::nullopt;
    std::vector<std::string> names;
    const std::size_t end = section_end(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const auto e = entry(lines_[i].text);
        if (!e) continue;
        bool seen = false;
        for (const auto& name : names)
            seen = seen || same_name(name, e->first);
        if (!seen) names.emplace_back(e->first);
    }
    return names;
}

void IniFile::insert_line(std::size_t at, std::string text) {
    // The line before the new one must end, even if it was the file's last.
    if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  Line{std::move(text), newline_});
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    std::size_t header = find_section(section);
    if (header == npos) {
        // A blank line separates the new section unless the file is empty or already ends in a
        // blank line.
        if (!lines_.empty() && !trim(lines_.back().text).empty()) {
            insert_line(lines_.size(), "");
        }
        insert_line(lines_.size(), "[" + std::string(section) + "]");
        insert_line(lines_.size(), std::string(key) + "=" + std::string(value));
        return;
    }
    const std::size_t at = find_key(header, key);
    if (at != npos) {
        // Keep the key as the file spells it.
        lines_[at].text = std::string(entry(lines_[at].text)->first) + "=" + std::string(value);
        return;
    }
    // After the section's last entry (or its header), so that comments and
    // blanks that lead into the next section stay in front of it.
    std::size_t after = header;
    const std::size_t end = section_end(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        // Tracks the last entry line, skipping trailing comments and blanks.
        if (entry(lines_[i].text)) after = i;
    }
    insert_line(after + 1, std::string(key) + "=" + std::string(value));
}

void IniFile::remove_key(std::string_view section, std::string_view key) {
    const std::size_t header = find_section(section);
    if (header == npos) return;
    const std::size_t at = find_key(header, key);
    // Only the first entry of that name goes; a later duplicate then becomes the visible one.
    if (at != npos) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
}

void IniFile::remove_section(std::string_view section) {
    const std::size_t header = find_section(section);
    if (header == npos) return;
    const std::size_t end = section_end(header);
    // Erases the header through section_end, so trailing comments and blanks before the next
    // header go too.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(end));
}

std::string IniFile::text() const {
    std::string out;
    for (const auto& line : lines_) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

int IniFile::save(const std::string& path) const {
    AtomicFile file;
    // A nonzero answer from begin is returned at once, before any text is built.
    if (int err = file.begin(path, O_WRONLY, 0600)) return err;
    const std::string data = text();
    // A short write records errno with the file; commit's answer is returned either way.
    if (write_fully(file.fd(), data.data(), data.size()) != data.size()) file.fail(errno);
    return file.commit();
}

}  // namespace kernel
