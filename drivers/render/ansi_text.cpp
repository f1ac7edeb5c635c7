#include "drivers/render/ansi_text.h"

#include "platform/kernel/strings/cp1252.h"

namespace print_render {

unsigned ansi_code_point(unsigned char c) {
    const char32_t cp = kernel::cp1252_to_unicode(c);
    // The five undefined bytes come back as the C1 controls of the same value.
    return cp >= 0x80 && cp < 0xA0 ? 0 : static_cast<unsigned>(cp);
}

std::string ansi_to_utf8(std::string_view text) {
    return kernel::cp1252_to_utf8(text);
}

}  // namespace print_render
