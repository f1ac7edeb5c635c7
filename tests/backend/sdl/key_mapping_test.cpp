// The desktop's keys reach the focus window as the original's key messages:
// virtual key, scan code, extended flag, context and transition bits, and the
// characters they type (once, never twice).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop.h"

namespace {

using sdltest::heard;

// One row of the key table: the SDL key and position to send, the virtual key, scan code and
// extended flag the window must receive, and the characters the key types or makes.
struct Key {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode code;
    UINT vk;
    BYTE scan;
    bool extended;
    char text;        // what the desktop types with the key alone (0: nothing)
    char text_shift;  // ... with Shift
    BYTE made;        // the character the key makes with no text (Enter: CR)
    BYTE made_ctrl;   // ... with Ctrl
};

std::vector<Key> keys() {
    std::vector<Key> k;
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // First scan code of each letter row, counted left to right; for example 'e', index 2 of the
    // top row, gets 0x10 + 2 = 0x12.
    const BYTE starts[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; rows[r][i]; ++i) {
            char c = rows[r][i];
            // A letter types itself, or its capital with Shift, and with Ctrl it makes its
            // alphabet position: 'c' gives 'c' - 'a' + 1 = 3. made is 0 because the typed text
            // covers the plain case.
            k.push_back({"letter", c, static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a')),
                         static_cast<UINT>(c - 'a' + 'A'), static_cast<BYTE>(starts[r] + i), false,
                         c, static_cast<char>(c - 'a' + 'A'), 0, static_cast<BYTE>(c - 'a' + 1)});
        }
    }
    const char* shifted = "!@#$%^&*(";
    for (int i = 0; i < 10; ++i) {
        // i runs 0..9, so the row ends with '0' after '9': i = 9 gives '0', scan 0x02 + 9 = 0x0B
        // and the shifted character ')'.
        char d = static_cast<char>(i == 9 ? '0' : '1' + i);
        k.push_back({"digit", d, static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i),
                     static_cast<UINT>(d), static_cast<BYTE>(0x02 + i), false, d,
                     i == 9 ? ')' : shifted[i], 0, 0});
    }
    // F1 to F10 type nothing and make nothing, so only their key messages are checked.
    for (int i = 0; i < 10; ++i)
        k.push_back({"function", SDLK_F1 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i),
                     static_cast<UINT>(VK_F1 + i), static_cast<BYTE>(0x3B + i), false, 0, 0, 0, 0});
    // Hand-listed keys: the arrow and editing keys carry the extended flag, and keypad Enter
    // shares Enter's virtual key and scan code, differing only in that flag.
    const Key named[] = {
        {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true, 0, 0, 0, 0},
        {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true, 0, 0, 0, 0},
        {"Up", SDLK_UP, SDL_SCANCODE_UP, VK_UP, 0x48, true, 0, 0, 0, 0},
        {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true, 0, 0, 0, 0},
        {"Home", SDLK_HOME, SDL_SCANCODE_HOME, VK_HOME, 0x47, true, 0, 0, 0, 0},
        {"End", SDLK_END, SDL_SCANCODE_END, VK_END, 0x4F, true, 0, 0, 0, 0},
        {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true, 0, 0, 0, 0},
        {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true, 0, 0, 0, 0},
        {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true, 0, 0, 0, 0},
        {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true, 0, 0, 0, 0},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false, 0, 0, 27, 27},
        {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB, 0x0F, false, 0, 0, 9, 0},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false, 0, 0, '\r', '\n'},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false, 0, 0, 8, 0x7F},
        {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false, ' ', ' ', 0, ' '},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true, 0, 0, '\r',
         '\n'},
    };
    k.insert(k.end(), std::begin(named), std::end(named));
    return k;
}

struct Modifier {
    const char* name;
    Uint16 kmod;
    SDL_Keycode sym;
    SDL_Scancode code;
};

// The first entry sends the key alone, so each key is tried with no modifier, Shift, Ctrl and Alt
// in turn.
constexpr Modifier kModifiers[] = {
    {"alone", KMOD_NONE, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
    {"Shift", KMOD_LSHIFT, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
    {"Ctrl", KMOD_LCTRL, SDLK_LCTRL, SDL_SCANCODE_LCTRL},
    {"Alt", KMOD_LALT, SDLK_LALT, SDL_SCANCODE_LALT},
};

// Builds a key press or release for the given SDL window; repeat marks an auto-repeated press.
SDL_Event key_event(bool down, SDL_Keycode sym, SDL_Scancode code, Uint16 mod, Uint32 window,
                    bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

// SDL_strlcpy cuts text longer than the event's fixed buffer and always terminates it.
SDL_Event text_event(const char* utf8, Uint32 window) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

class KeyMapping : public ::testing::Test {
protected:
    // The focus is set to hwnd_ because the key messages go to the focus window. Draining the
    // queue here keeps creation messages out of each run.
    void SetUp() override {
        sdltest::desktop();
        hwnd_ = CreateWindow(sdltest::recording_class(), "Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             40, 40, 300, 200, 0, 0, 1, nullptr);
        ASSERT_NE(hwnd_, 0);
        SetFocus(hwnd_);
        sdltest::dispatch_all();
        // The SDL id of hwnd_'s native window, which every pushed event names.
        window_ = SDL_GetWindowID(sdltest::desktop().native_window(hwnd_));
        ASSERT_NE(window_, 0u);
    }
    void TearDown() override {
        DestroyWindow(hwnd_);
        // Dispatching after the destroy drains the destruction messages before the next test
        // starts.
        sdltest::dispatch_all();
    }
    // Runs the events through the desktop and the program; answers what the
    // window heard.
    std::vector<sdltest::Heard> run(const std::vector<SDL_Event>& events) {
        // Every recording window shares one log, so it is cleared first. The returned copy is
        // taken only after all messages are dispatched.
        heard().clear();
        for (const SDL_Event& e : events)
            sdltest::push(e);
        // deliver moves the events into the program's queue, and dispatch_all then translates and
        // dispatches them. heard() is filled only by that second step.
        sdltest::deliver();
        sdltest::dispatch_all();
        return heard();
    }
    // Filters the messages down to the given kinds, keeping the order in which they were heard.
    static std::vector<sdltest::Heard> only(const std::vector<sdltest::Heard>& all,
                                            std::initializer_list<UINT> msgs) {
        std::vector<sdltest::Heard> out;
        for (const auto& h : all)
            for (UINT m : msgs)
                if (h.msg == m) out.push_back(h);
        return out;
    }
    HWND hwnd_ = 0;
    Uint32 window_ = 0;
};

TEST_F(KeyMapping, EveryKeyWithEveryModifierArrivesAsTheOriginalMessages) {
    for (const Key& k : keys()) {
        for (const Modifier& m : kModifiers) {
            SCOPED_TRACE(std::string(k.name) + " " + std::to_string(k.vk) + " " + m.name);
            // Each modifier entry sets exactly one of these flags, and the alone entry sets none.
            bool alt = m.kmod == KMOD_LALT;
            bool shift = m.kmod == KMOD_LSHIFT;
            bool ctrl = m.kmod == KMOD_LCTRL;
            // Ctrl types nothing, so no text event is sent. Alt still sends the plain text.
            char typed = ctrl ? 0 : shift ? k.text_shift : k.text;
            std::vector<SDL_Event> ev;
            // A modifier is pressed before the key and released after it, and its own release
            // already clears the mod field.
            if (m.kmod) ev.push_back(key_event(true, m.sym, m.code, m.kmod, window_));
            ev.push_back(key_event(true, k.sym, k.code, m.kmod, window_));
            if (typed) ev.push_back(text_event(std::string(1, typed).c_str(), window_));
            ev.push_back(key_event(false, k.sym, k.code, m.kmod, window_));
            if (m.kmod) ev.push_back(key_event(false, m.sym, m.code, KMOD_NONE, window_));
            auto got = run(ev);

            std::vector<sdltest::Heard> mine;
            // Keeps only messages for the key under test. This drops the modifier's own key
            // messages, whose wParam is a different virtual key.
            for (const auto& h : only(got, {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}))
                if (h.wp == k.vk) mine.push_back(h);
            ASSERT_EQ(mine.size(), 2u);
            // Expected key-down lParam: repeat count 1 in the low word, scan code in bits 16 to
            // 23, bit 24 for extended keys and bit 29 with Alt. For example, 'q' alone gives 1 |
            // 0x10 << 16 = 0x00100001.
            DWORD lp = 1u | (static_cast<DWORD>(k.scan) << 16) | (k.extended ? 1u << 24 : 0) |
                       (alt ? 1u << 29 : 0);
            EXPECT_EQ(mine[0].hwnd, hwnd_);
            // With Alt, and for F10 even alone, both messages are the system variants.
            bool sys = alt || k.vk == VK_F10;  // F10 is the menu's key
            EXPECT_EQ(mine[0].msg, sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
            EXPECT_EQ(static_cast<DWORD>(mine[0].lp), lp);
            EXPECT_EQ(mine[1].msg, sys ? WM_SYSKEYUP : WM_KEYUP);
            // The release carries the same bits plus the previous-state bit 30 and the transition
            // bit 31.
            EXPECT_EQ(static_cast<DWORD>(mine[1].lp), lp | 1u << 30 | 1u << 31);

            // The characters: typed text once; what the key itself makes
            // otherwise; Alt gives the system character for the menus.
            auto chars = only(got, {WM_CHAR, WM_SYSCHAR});
            BYTE want = 0;
            UINT want_msg = WM_CHAR;
            if (alt) {
                if (k.text == 0) continue;  // Alt with a named key: the key is enough
                want = static_cast<BYTE>(k.text);
                want_msg = WM_SYSCHAR;
            } else if (ctrl) {
                want = k.made_ctrl;
            } else {
                // Without a modifier the typed text wins; otherwise it is what the key makes, so
                // Enter, which has no text, makes '\r'.
                want = typed ? static_cast<BYTE>(typed) : k.made;
            }
            if (want == 0) {
                // The streamed message is built only when the expectation fails, that is when
                // chars is not empty, so front() is valid there.
                EXPECT_TRUE(chars.empty()) << "char " << chars.front().wp;
                continue;
            }
            // Exactly one character: text typed by the desktop is not doubled by the key's own
            // character.
            ASSERT_EQ(chars.size(), 1u);
            EXPECT_EQ(chars[0].msg, want_msg);
            EXPECT_EQ(chars[0].wp, want);
        }
    }
}

TEST_F(KeyMapping, ModifierKeysCarryTheirOwnScanCodes) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode code;
        UINT down_msg;
        UINT vk;
        DWORD down_lp;
    };
    // Left and right Shift differ in scan code. Right Ctrl and right Alt share the left scan code
    // and add extended bit 24. Alt always arrives as a system key with context bit 29, even with
    // an empty mod field.
    const Case cases[] = {
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, WM_KEYDOWN, VK_SHIFT, 1u | 0x2Au << 16},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, WM_KEYDOWN, VK_SHIFT, 1u | 0x36u << 16},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, WM_KEYDOWN, VK_CONTROL, 1u | 0x1Du << 16},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, WM_KEYDOWN, VK_CONTROL, 1u | 0x1Du << 16 | 1u << 24},
        {SDLK_LALT, SDL_SCANCODE_LALT, WM_SYSKEYDOWN, VK_MENU, 1u | 0x38u << 16 | 1u << 29},
        {SDLK_RALT, SDL_SCANCODE_RALT, WM_SYSKEYDOWN, VK_MENU,
         1u | 0x38u << 16 | 1u << 24 | 1u << 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sym);
        // Only the press is checked; each case still releases its key.
        auto got = only(run({key_event(true, c.sym, c.code, 0, window_),
                             key_event(false, c.sym, c.code, 0, window_)}),
                        {WM_KEYDOWN, WM_SYSKEYDOWN});
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].msg, c.down_msg);
        EXPECT_EQ(got[0].wp, c.vk);
        EXPECT_EQ(static_cast<DWORD>(got[0].lp), c.down_lp);
    }
}

TEST_F(KeyMapping, AHeldKeyRepeatsWithThePreviousStateBit) {
    auto got = only(run({key_event(true, SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, window_),
                         key_event(true, SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, window_, true),
                         key_event(false, SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, window_)}),
                    {WM_KEYDOWN, WM_KEYUP});
    ASSERT_EQ(got.size(), 3u);
    // The first press has a clear previous-state bit. The repeated press sets it, while its low
    // word still counts a single press.
    EXPECT_EQ(static_cast<DWORD>(got[0].lp) & (1u << 30), 0u);
    EXPECT_EQ(got[1].msg, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_NE(static_cast<DWORD>(got[1].lp) & (1u << 30), 0u);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(got[1].lp)), 1);  // one press each
}

TEST_F(KeyMapping, LettersFollowTheLayoutAndOtherKeysTheirPlace) {
    // On a layout with Z where the US layout has Y, the key is VK_Z with the
    // scan code of its place; a keypad key is a digit only with Num Lock.
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode code;
        Uint16 mod;
        UINT vk;
        BYTE scan;
    };
    // 'z' sent from the Y position gives VK 'Z' with that position's scan code 0x15. Keypad 7
    // keeps scan 0x47 in both cases, but it is VK_NUMPAD7 only with KMOD_NUM and VK_HOME without
    // it.
    const Case cases[] = {
        {'z', SDL_SCANCODE_Y, 0, 'Z', 0x15},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, VK_NUMPAD7, 0x47},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, 0, VK_HOME, 0x47},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, VK_OEM_1, 0x27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        auto got = only(run({key_event(true, c.sym, c.code, c.mod, window_),
                             key_event(false, c.sym, c.code, c.mod, window_)}),
                        {WM_KEYDOWN});
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].wp, c.vk);
        // Bits 16 to 23 of lParam hold the scan code.
        EXPECT_EQ((static_cast<DWORD>(got[0].lp) >> 16) & 0xFF, c.scan);
    }
}

}  // namespace
