/*
 * Makes pointer and keyboard events through the XTest extension as if a person made them. Each
 * event is followed by an XSync and a short sleep, so it reaches the server before the next one
 * and programs see separate events in order. Chords such as "ctrl+F4" are split into modifier
 * words and a final key name; typed text goes one character at a time, with Shift held where the
 * character needs it. ok_ is true only when a display was given and the server has XTest.
 */
#include "x_input.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Events a person makes are never simultaneous: a short gap between them.
void gap() {
    // Five milliseconds after every single event, press or release.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The X name of a modifier word of a chord, or "".
std::string modifier_key(const std::string& word) {
    std::string w = lower(word);
    if (w == "ctrl" || w == "control") return "Control_L";
    if (w == "alt") return "Alt_L";
    if (w == "shift") return "Shift_L";
    return "";
}

}  // namespace

XInput::XInput(Display* display) : display_(display) {
    int event = 0, error = 0, major = 0, minor = 0;
    // The version and event numbers the query reports are not kept.
    ok_ = display_ && XTestQueryExtension(display_, &event, &error, &major, &minor);
}

void XInput::sync() {
    XSync(display_, False);
}

void XInput::move(int x, int y) {
    // A screen of -1 tells XTest to move on the pointer's current screen.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    sync();
    gap();
}

void XInput::button(int button, bool down) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    sync();
    gap();
}

void XInput::click(int x, int y, int b) {
    move(x, y);
    button(b, true);
    button(b, false);
}

void XInput::double_click(int x, int y) {
    click(x, y);
    click(x, y);
}

void XInput::drag(int from_x, int from_y, int to_x, int to_y, int steps) {
    move(from_x, from_y);
    button(1, true);
    for (int i = 1; i <= steps; ++i) {
        // Integer steps end exactly at the target: from y 100 to 200 in 4 steps the pointer stops
        // at 125, 150, 175 and 200, with 15 ms between them.
        move(from_x + (to_x - from_x) * i / steps, from_y + (to_y - from_y) * i / steps);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    button(1, false);
}

void XInput::wheel(int x, int y, int notches) {
    move(x, y);
    // X reports the wheel as buttons 4 (up) and 5 (down); positive notches scroll up, and zero
    // notches only moves the pointer.
    int b = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
        button(b, true);
        button(b, false);
    }
}

bool XInput::press_keysym(unsigned long keysym, bool down) {
    KeyCode code = XKeysymToKeycode(display_, keysym);
    // A keysym with no key in the current keymap sends nothing and answers false.
    if (code == 0) return false;
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    sync();
    gap();
    return true;
}

bool XInput::key_down(const std::string& name) {
    KeySym sym = XStringToKeysym(name.c_str());
    return sym != NoSymbol && press_keysym(sym, true);
}

bool XInput::key_up(const std::string& name) {
    KeySym sym = XStringToKeysym(name.c_str());
    return sym != NoSymbol && press_keysym(sym, false);
}

bool XInput::key(const std::string& chord) {
    std::vector<std::string> mods;
    std::string rest = chord;
    for (;;) {
        // The search starts at 1, so a chord that is "+" alone keeps it as the key.
        // "ctrl+shift+Home" gives the modifiers Control_L and Shift_L and the key Home; an unknown
        // modifier word answers false before any event is sent.
        std::size_t plus = rest.find('+', 1);
        if (plus == std::string::npos) break;
        std::string mod = modifier_key(rest.substr(0, plus));
        if (mod.empty()) return false;
        mods.push_back(mod);
        rest = rest.substr(plus + 1);
    }
    KeySym sym = XStringToKeysym(rest.c_str());
    // A single character whose keysym name is not the character itself, such as "-", takes the
    // character's code as its keysym.
    if (sym == NoSymbol && rest.size() == 1) sym = static_cast<unsigned char>(rest[0]);
    if (sym == NoSymbol || XKeysymToKeycode(display_, sym) == 0) return false;
    // Modifiers go down in the order written and come up in reverse, around one press and release
    // of the key.
    for (const auto& m : mods)
        key_down(m);
    press_keysym(sym, true);
    press_keysym(sym, false);
    for (auto m = mods.rbegin(); m != mods.rend(); ++m)
        key_up(*m);
    return true;
}

void XInput::type_char(char c) {
    if (c == '\n') {
        press_keysym(XK_Return, true);
        press_keysym(XK_Return, false);
        return;
    }
    // Printable ASCII keysyms are the characters themselves.
    KeySym sym = static_cast<unsigned char>(c);
    KeyCode code = XKeysymToKeycode(display_, sym);
    // A character no key produces is skipped without any event.
    if (code == 0) return;
    // Shift is held when level 0 of the character's key is another keysym: 'W' shares its key with
    // 'w', so level 0 answers w and Shift is pressed.
    bool shift = XkbKeycodeToKeysym(display_, code, 0, 0) != sym;
    if (shift) press_keysym(XK_Shift_L, true);
    press_keysym(sym, true);
    press_keysym(sym, false);
    if (shift) press_keysym(XK_Shift_L, false);
}

void XInput::type(const std::string& text) {
    for (char c : text)
        type_char(c);
}
