// The text of a help request as another program put it into an atom: read
// or refused, and what is read holds no tab in its file or key.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "help_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto r = winhelp::parse_request(text)) {
        if (r->file.empty() || r->file.find('\t') != std::string::npos ||
            r->key.find('\t') != std::string::npos || r->command > 0xFFFF)
            std::abort();
    }
    return 0;
}
