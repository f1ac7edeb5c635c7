/*
 * Maps requested face names onto a fixed table of families backed by DejaVu files, and checks that
 * those files exist. Lookup tries family names first, then aliases that resolve to a family, both
 * ignoring case. Names that match neither fall back by pitch and family bits. font_directory is
 * read on every call, so all_font_files and check_fonts follow the environment variable at the
 * time they run.
 */
#include "platform/gdi/font_catalog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/gdi/device.h"

namespace gdi {

namespace {

// FF_* values as they sit in the high nibble of lfPitchAndFamily.
constexpr int kRoman = 0x10;
constexpr int kSwiss = 0x20;
constexpr int kModern = 0x30;

// The function-local static keeps the table alive for the whole program, so the pointers lookup
// answers never dangle.
const std::vector<FontFamily>& families() {
    // Horizontal scales chosen so the letters' average width lands on the
    // raster fonts' figures at their usual sizes (see font_instance.cpp).
    static const std::vector<FontFamily> list = {
        {"System", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", 0.82, false, kSwiss},
        {"Helv", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", 0.86, false, kSwiss},
        {"Tms Rmn", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", 0.86, false, kRoman},
        {"Courier", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", 1.0, true, kModern},
        {"Terminal", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", 1.0, true, kModern},
        {"Fixedsys", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", 1.0, true, kModern},
    };
    return list;
}

// Other names of the period and of later systems, mapped to a family above.
struct Alias {
    const char* name;
    const char* family;
};
// Each alias resolves through a second lookup, so an alias whose family is not in families() acts
// as an unknown name.
constexpr Alias kAliases[] = {
    {"MS Sans Serif", "Helv"}, {"Helvetica", "Helv"},          {"Arial", "Helv"},
    {"Swiss", "Helv"},         {"Times New Roman", "Tms Rmn"}, {"Times", "Tms Rmn"},
    {"MS Serif", "Tms Rmn"},   {"Roman", "Tms Rmn"},           {"Courier New", "Courier"},
    {"Modern", "Courier"},
};

// Names of different lengths never match; tolower gets an unsigned char because a negative char
// value is undefined for it.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const FontFamily* lookup(std::string_view face) {
    for (const FontFamily& f : families()) {
        if (same_name(f.face, face)) return &f;
    }
    for (const Alias& a : kAliases) {
        if (same_name(a.name, face)) return lookup(a.family);
    }
    return nullptr;
}

}  // namespace

std::string font_directory() {
    // An empty KY_FONT_DIR counts as unset.
    const char* dir = std::getenv("KY_FONT_DIR");
    if (dir && *dir) return dir;
    return "/usr/share/fonts/truetype/dejavu";
}

const FontFamily& find_family(std::string_view face, int pitch_and_family) {
    if (const FontFamily* f = lookup(face)) return *f;
    // Pitch bits of 1 (fixed) or a modern family pick the fixed family, so both 0x01 and 0x30 give
    // Courier.
    if ((pitch_and_family & 0x03) == 1 || (pitch_and_family & 0xF0) == kModern) {
        return *lookup("Courier");
    }
    if ((pitch_and_family & 0xF0) == kRoman) return *lookup("Tms Rmn");
    // These dereferences rely on the table naming Courier, Tms Rmn and Helv.
    return *lookup("Helv");
}

const FontFamily& family_named(std::string_view face) {
    // With bits 0, any unknown name falls back to Helv.
    return find_family(face, 0);
}

std::vector<std::string> all_font_files() {
    std::vector<std::string> files;
    for (const FontFamily& f : families()) {
        // Families share files (three use DejaVuSansMono), so paths are kept once each, in
        // first-seen order.
        for (const std::string& name : {f.regular, f.bold}) {
            std::string path = font_directory() + "/" + name;
            if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
        }
    }
    return files;
}

std::string check_fonts() {
    std::string missing;
    for (const std::string& path : all_font_files()) {
        std::ifstream in(path, std::ios::binary);
        // A file counts as present when it opens for reading; its contents are not checked.
        if (!in) missing += "\n  " + path;
    }
    if (missing.empty()) return {};
    return "Cannot find the font files:" + missing +
           "\nInstall the package fonts-dejavu-core (or set KY_FONT_DIR to a folder holding them).";
}

}  // namespace gdi
