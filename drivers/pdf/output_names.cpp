/*
 * Turns names into places for PDF output. file_name_for makes a file name from a document title,
 * numbered varies that name for each attempt, and resolve splits a DOS name or host path into an
 * existing host folder and a file name, mapping folders through print_driver::host_folder.
 */
#include "drivers/pdf/output_names.h"

#include <cstring>

#include "drivers/common/setup_dialog.h"
#include "drivers/render/ansi_text.h"

namespace pdf_driver {

std::string file_name_for(const std::string& document) {
    std::string name;
    for (char c : document) {
        auto u = static_cast<unsigned char>(c);
        // Control bytes and the characters a file name cannot hold become '_', so "a/b:c" gives
        // "a_b_c".
        name += u < 0x20 || std::strchr("/\\:*?\"<>|", c) ? '_' : c;
    }
    // Trailing and then leading spaces and dots go, so " . " ends up empty and becomes "Document".
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    std::size_t start = name.find_first_not_of(" .");
    name = start == std::string::npos ? "" : name.substr(start);
    if (name.empty()) name = "Document";
    return print_render::ansi_to_utf8(name) + ".pdf";
}

std::string numbered(const std::string& base, int n) {
    if (n <= 1) return base;
    // Expects base to end in the four characters ".pdf", as file_name_for makes it.
    std::string stem = base.substr(0, base.size() - 4);
    return stem + "-" + std::to_string(n) + ".pdf";
}

Target resolve(const std::string& name) {
    Target t;
    if (name.empty()) return t;
    std::string folder = print_driver::host_folder(name);
    if (!folder.empty()) {
        t.folder = folder;
        return t;
    }
    // A name starting with '/' is a host path, split at its last '/'. Any other name is split
    // after its last '\\', '/' or ':', so "D:REPORT" gives the parent "D:" and the file "REPORT".
    std::size_t cut = name.find_last_of(name[0] == '/' ? "/" : "\\/:");
    std::string parent = cut == std::string::npos ? "." : name.substr(0, cut + 1);
    if (parent.size() > 1 && (parent.back() == '\\' || parent.back() == '/') &&
        parent[parent.size() - 2] != ':') {
        parent.pop_back();
    }
    t.file = cut == std::string::npos ? name : name.substr(cut + 1);
    t.folder = print_driver::host_folder(parent);
    if (t.folder.empty() && parent == ".") t.folder = ".";
    return t;
}

}  // namespace pdf_driver
