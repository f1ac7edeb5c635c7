/*
 * Maps keys to characters and back for the US layout. char_for_key turns a virtual key plus Shift,
 * Ctrl and Caps Lock into an ANSI byte, and key_for_char finds the key and Shift state that type a
 * byte. Both read the same punctuation table and shifted-digit string, so an edit to either
 * changes both directions.
 */
#include "platform/user/keyboard_layout.h"

#include <cstring>

namespace user {

namespace {

// One OEM key with the character it types plain and with Shift.
struct Punct {
    UINT vk;
    char plain;
    char shifted;
};

constexpr Punct kPunct[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
};

// Indexed by digit: with Shift, key '0' gives index 0 and key '2' gives '@'.
constexpr const char* kShiftedDigits = ")!@#$%^&*(";

}  // namespace

BYTE char_for_key(UINT vk, bool shift, bool ctrl, bool caps) {
    // With Ctrl, letters give control codes 1 to 26 ('C' gives 3). Otherwise Shift and Caps Lock
    // cancel each other, so Shift with Caps on gives lowercase.
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return static_cast<BYTE>(vk - 'A' + 1);
        bool upper = shift != caps;
        return static_cast<BYTE>(upper ? vk : vk - 'A' + 'a');
    }
    // With Ctrl held, only the keys listed here make a character; digits, numpad and other
    // punctuation answer 0.
    if (ctrl) {
        switch (vk) {
            case VK_RETURN:
                return '\n';
            case VK_BACK:
                return 0x7F;
            case VK_CANCEL:
                return 3;
            case VK_ESCAPE:
                return 27;
            case VK_SPACE:
                return ' ';
            case VK_OEM_4:
                return 27;
            case VK_OEM_5:
                return 28;
            case VK_OEM_6:
                return 29;
            default:
                return 0;
        }
    }
    if (vk >= '0' && vk <= '9')
        return static_cast<BYTE>(shift ? kShiftedDigits[vk - '0'] : static_cast<char>(vk));
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<BYTE>('0' + (vk - VK_NUMPAD0));
    switch (vk) {
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return '\r';
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        case VK_ESCAPE:
            return 27;
        case VK_MULTIPLY:
            return '*';
        case VK_ADD:
            return '+';
        case VK_SUBTRACT:
            return '-';
        case VK_DECIMAL:
            return '.';
        case VK_DIVIDE:
            return '/';
        default:
            break;
    }
    // Punctuation is looked up last; a key found nowhere answers 0.
    for (const Punct& p : kPunct)
        if (p.vk == vk) return static_cast<BYTE>(shift ? p.shifted : p.plain);
    return 0;
}

std::optional<KeyStroke> key_for_char(BYTE ch) {
    if (ch >= 'a' && ch <= 'z') return KeyStroke{static_cast<UINT>(ch - 'a' + 'A'), false};
    if (ch >= 'A' && ch <= 'Z') return KeyStroke{ch, true};
    if (ch >= '0' && ch <= '9') return KeyStroke{ch, false};
    // For byte 0, strchr matches the string's terminator, so the `ch` test keeps 0 from mapping to
    // a digit key.
    if (const char* d = std::strchr(kShiftedDigits, ch); d && ch)
        return KeyStroke{static_cast<UINT>('0' + (d - kShiftedDigits)), true};
    switch (ch) {
        case ' ':
            return KeyStroke{VK_SPACE, false};
        case '\r':
            return KeyStroke{VK_RETURN, false};
        // Both CR and LF map back to Return without Shift.
        case '\n':
            return KeyStroke{VK_RETURN, false};
        case '\t':
            return KeyStroke{VK_TAB, false};
        case 8:
            return KeyStroke{VK_BACK, false};
        case 27:
            return KeyStroke{VK_ESCAPE, false};
        default:
            break;
    }
    // The first matching entry wins, and each entry's plain character is checked before its
    // shifted one.
    for (const Punct& p : kPunct) {
        if (p.plain == static_cast<char>(ch)) return KeyStroke{p.vk, false};
        if (p.shifted == static_cast<char>(ch)) return KeyStroke{p.vk, true};
    }
    return std::nullopt;
}

}  // namespace user
