// Typed text reaches the focus window as WM_CHAR in the ANSI set; a character
// the set cannot hold is refused with a beep, never replaced. Clipboard text
// changes its character set and line ends at the desktop's edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop.h"
#include "platform/backend/sdl/clipboard_text.h"
#include "platform/backend/sdl/typed_text.h"

namespace {

SDL_Event text_event(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

SDL_Event key_event(bool down, SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

class TypedText : public ::testing::Test {
protected:
    void SetUp() override {
        sdltest::desktop();
        hwnd_ = CreateWindow(sdltest::recording_class(), "Text", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             10, 10, 200, 100, 0, 0, 1, nullptr);
        ASSERT_NE(hwnd_, 0);
        SetFocus(hwnd_);
        sdltest::dispatch_all();
    }
    void TearDown() override { DestroyWindow(hwnd_); }
    // The characters the window hears for the events.
    std::string typed(const std::vector<SDL_Event>& events) {
        sdltest::heard().clear();
        for (const SDL_Event& e : events)
            sdltest::push(e);
        sdltest::deliver();
        sdltest::dispatch_all();
        std::string out;
        for (const auto& h : sdltest::heard()) {
            if (h.msg == WM_CHAR) {
                EXPECT_EQ(h.hwnd, hwnd_);
                out.push_back(static_cast<char>(h.wp));
            }
        }
        return out;
    }
    HWND hwnd_ = 0;
};

TEST_F(TypedText, CharactersOfTheSetArriveAndOthersAreRefusedWithABeep) {
    struct Case {
        const char* utf8;
        std::string ansi;
        int beeps;
    };
    const Case cases[] = {
        {"\xC3\xA9", "\xE9", 0},      // é
        {"\xE2\x82\xAC", "\x80", 0},  // € is 0x80 in the set
        {"\xE4\xB8\xAD", "", 1},      // a CJK character
        {"a\xC3\xA9\xE4\xB8\xAD"
         "b",
         "a\xE9"
         "b",
         1},                                      // refused alone, the rest stays
        {"\xC5\x93\xE2\x80\x9C", "\x9C\x93", 0},  // œ and a curly quote
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::size_t before = sdltest::desktop().beeps().size();
        EXPECT_EQ(typed({text_event(c.utf8)}), c.ansi);
        EXPECT_EQ(sdltest::desktop().beeps().size() - before, static_cast<std::size_t>(c.beeps));
    }
}

TEST_F(TypedText, TextOfAnotherLayoutIsTypedOnceAndDeadKeysTypeNothing) {
    // AltGr+E types the euro sign: one character, not also an 'e'.
    EXPECT_EQ(typed({key_event(true, SDLK_MODE, SDL_SCANCODE_RALT, KMOD_MODE),
                     key_event(true, 'e', SDL_SCANCODE_E, KMOD_MODE), text_event("\xE2\x82\xAC"),
                     key_event(false, 'e', SDL_SCANCODE_E, KMOD_MODE),
                     key_event(false, SDLK_MODE, SDL_SCANCODE_RALT, KMOD_NONE)}),
              "\x80");
    // The same where the desktop reports AltGr as the right Alt.
    EXPECT_EQ(typed({key_event(true, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT),
                     key_event(true, 'e', SDL_SCANCODE_E, KMOD_RALT), text_event("\xE2\x82\xAC"),
                     key_event(false, 'e', SDL_SCANCODE_E, KMOD_RALT),
                     key_event(false, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_NONE)}),
              "\x80");
    // A dead accent then e: only the composed letter.
    EXPECT_EQ(typed({key_event(true, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0),
                     key_event(false, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0),
                     key_event(true, 'e', SDL_SCANCODE_E, 0), text_event("\xC3\xA8"),
                     key_event(false, 'e', SDL_SCANCODE_E, 0)}),
              "\xE8");
    // Shift+7 on a layout where it types '/': the layout's character.
    EXPECT_EQ(typed({key_event(true, '7', SDL_SCANCODE_7, KMOD_LSHIFT), text_event("/"),
                     key_event(false, '7', SDL_SCANCODE_7, KMOD_LSHIFT)}),
              "/");
}

TEST(TypedTextConversion, MalformedBytesAreRefusedNotReplaced) {
    backend::TypedText t = backend::typed_text("x\xC3(\xFFy\xF0\x9F\x98\x80");
    EXPECT_EQ(t.ansi, "x(y");
    EXPECT_EQ(t.refused, 3);  // the broken lead, the stray byte, the emoji
}

TEST(ClipboardText, LineEndsAndCharacterSetChangeAtTheEdge) {
    struct Case {
        std::string ansi;
        std::string utf8;
    };
    const Case both_ways[] = {
        {"Caf\xE9 \x80"
         "5\r\nnext\r\n",
         "Caf\xC3\xA9 \xE2\x82\xAC"
         "5\nnext\n"},
        {"", ""},
        {"no line end", "no line end"},
    };
    for (const Case& c : both_ways) {
        EXPECT_EQ(backend::clipboard_to_desktop(c.ansi), c.utf8);
        EXPECT_EQ(backend::clipboard_from_desktop(c.utf8), c.ansi);
    }
    // Every line end of the desktop becomes CR LF; what the set lacks becomes '?'.
    EXPECT_EQ(backend::clipboard_from_desktop("a\r\nb\rc\nd"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(backend::clipboard_from_desktop("\xE4\xB8\xAD!"), "?!");
    // A lone CR inside program text stays.
    EXPECT_EQ(backend::clipboard_to_desktop("a\rb"), "a\rb");
}

}  // namespace
