// wsprintf and wvsprintf.
#include <cstdint>
#include <string>
#include <string_view>

#include "win/strings.h"

namespace {

// Loop stops once the text reaches 1024 bytes; since one conversion can run past that, the result
// is cut to 1023 so that it fits 1024 bytes with its terminator.
constexpr std::size_t kOutputLimit = 1024;  // bytes, with the terminator

// One conversion's flags, width and precision.
struct Conversion {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    // -1 means no precision was written; a '.' alone sets 0.
    int precision = -1;
    bool is_long = false;
};

// Appends `body` (with its sign or prefix in `prefix`) padded to the width.
void emit(std::string& out, const Conversion& conv, std::string_view prefix,
          const std::string& body) {
    const std::size_t length = prefix.size() + body.size();
    // Width 6 with prefix "-" and body "42" gives length 3, so pad 3: "   -42" normally, "-00042"
    // with '0', "-42   " with '-'. Width 0, or content at least as wide, gives no pad.
    const std::size_t pad = conv.width > 0 && static_cast<std::size_t>(conv.width) > length
                                ? static_cast<std::size_t>(conv.width) - length
                                : 0;
    if (conv.left) {
        out += prefix;
        out += body;
        out.append(pad, ' ');
    } else if (conv.zero) {
        out += prefix;
        out.append(pad, '0');
        out += body;
    } else {
        out.append(pad, ' ');
        out += prefix;
        out += body;
    }
}

// Digits are built from the least significant up by inserting at the front: 255 in base 16 upper
// gives "FF". Zero leaves the string empty, so with no precision the minimum of 1 makes it "0",
// but precision 0 prints nothing.
std::string digits(std::uint32_t value, unsigned base, bool upper, int precision) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    while (value != 0) {
        text.insert(text.begin(), set[value % base]);
        value /= base;
    }
    const std::size_t minimum = precision < 0 ? 1 : static_cast<std::size_t>(precision);
    if (text.size() < minimum) text.insert(0, minimum - text.size(), '0');
    return text;
}

}  // namespace

int wvsprintf(LPSTR out, LPCSTR format, va_list args) {
    // A null buffer gets nothing written; a null format gives an empty string.
    if (out == nullptr) return 0;
    if (format == nullptr) {
        out[0] = '\0';
        return 0;
    }
    std::string text;
    const char* p = format;
    while (*p != '\0' && text.size() < kOutputLimit) {
        if (*p != '%') {
            text += *p++;
            continue;
        }
        ++p;
        Conversion conv;
        // Flags may come in any order and repeat.
        for (;; ++p) {
            if (*p == '-') {
                conv.left = true;
            } else if (*p == '0') {
                conv.zero = true;
            } else if (*p == '#') {
                conv.alternate = true;
            } else {
                break;
            }
        }
        while (*p >= '0' && *p <= '9')
            conv.width = conv.width * 10 + (*p++ - '0');
        if (*p == '.') {
            ++p;
            conv.precision = 0;
            while (*p >= '0' && *p <= '9')
                conv.precision = conv.precision * 10 + (*p++ - '0');
        }
        // 'l' and 'L' both select a 32-bit argument.
        if (*p == 'l' || *p == 'L') {
            conv.is_long = true;
            ++p;
        }
        const char type = *p;
        // A format ending right after '%' and its flags drops that conversion.
        if (type == '\0') break;
        ++p;
        switch (type) {
            case 'c': {
                const char c = static_cast<char>(va_arg(args, int));
                emit(text, conv, "", std::string(1, c));
                break;
            }
            case 's': {
                const char* s = va_arg(args, const char*);
                // A null string prints as "(null)".
                std::string body = s ? s : "(null)";
                if (conv.precision >= 0 && body.size() > static_cast<std::size_t>(conv.precision)) {
                    body.resize(static_cast<std::size_t>(conv.precision));
                }
                // Strings are padded with spaces even when '0' was given.
                conv.zero = false;
                emit(text, conv, "", body);
                break;
            }
            case 'd':
            case 'i': {
                // Without 'l' the value is the period's 16-bit int.
                std::int32_t value = conv.is_long ? va_arg(args, std::int32_t)
                                                  : static_cast<std::int16_t>(va_arg(args, int));
                const bool negative = value < 0;
                // Negating in unsigned arithmetic gives -2147483648 the magnitude 2147483648
                // without signed overflow.
                const std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(value)
                                                         : static_cast<std::uint32_t>(value);
                // A precision turns off zero padding, so "%05.3d" of 7 gives "  007".
                if (conv.precision >= 0) conv.zero = false;
                emit(text, conv, negative ? "-" : "", digits(magnitude, 10, false, conv.precision));
                break;
            }
            case 'u':
            case 'x':
            case 'X': {
                const std::uint32_t value = conv.is_long
                                                ? va_arg(args, std::uint32_t)
                                                : static_cast<std::uint16_t>(va_arg(args, int));
                const unsigned base = type == 'u' ? 10 : 16;
                std::string_view prefix;
                // The "0x" or "0X" prefix goes only on nonzero hexadecimal values with '#'.
                if (conv.alternate && type != 'u' && value != 0) prefix = type == 'x' ? "0x" : "0X";
                if (conv.precision >= 0) conv.zero = false;
                emit(text, conv, prefix, digits(value, base, type == 'X', conv.precision));
                break;
            }
            default:
                // "%%" and any character that is no conversion stand for themselves.
                text += type;
                break;
        }
    }
    if (text.size() > kOutputLimit - 1) text.resize(kOutputLimit - 1);
    // The buffer must hold the text plus its terminator, at most 1024 bytes.
    text.copy(out, text.size());
    out[text.size()] = '\0';
    // The count leaves out the terminator.
    return static_cast<int>(text.size());
}

int wsprintf(LPSTR out, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    const int length = wvsprintf(out, format, args);
    va_end(args);
    return length;
}
