#include <fstream>
#include <iterator>

#include "help_file.h"

namespace help {

std::optional<HelpFile> HelpFile::open(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Cannot open the file " + path + ".";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return parse(bytes, path, error);
}

std::optional<HelpFile> HelpFile::parse(std::span<const std::uint8_t>, std::string_view name,
                                        std::string& error) {
    error = "The file " + std::string(name) + " is not a help file.";
    return std::nullopt;
}

}  // namespace help
