// What poppler's tools read from a PDF file: its information, the text of a
// page, its fonts.
#pragma once

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace print_test {

// Runs a shell command and answers what it wrote to its output.
inline std::string command_output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

inline std::string quoted(const std::string& path) {
    std::string q = "'";
    for (char c : path) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// pdfinfo's "Key: value" lines.
inline std::map<std::string, std::string> pdf_info(const std::string& path) {
    std::map<std::string, std::string> info;
    std::istringstream lines(command_output("pdfinfo " + quoted(path) + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        auto value = line.find_first_not_of(' ', colon + 1);
        info[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
    }
    return info;
}

// The text of page `page` (from 1), laid out as printed.
inline std::string pdf_text(const std::string& path, int page) {
    std::string p = std::to_string(page);
    return command_output("pdftotext -layout -f " + p + " -l " + p + " " + quoted(path) +
                          " - 2>/dev/null");
}

// pdffonts' table: a row per font with its name, type and whether embedded.
inline std::string pdf_fonts(const std::string& path) {
    return command_output("pdffonts " + quoted(path) + " 2>/dev/null");
}

}  // namespace print_test
