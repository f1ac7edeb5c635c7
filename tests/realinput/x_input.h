// Input made through the X server's test extension (XTest), as a person's
// mouse and keyboard make it: the program under test receives it from the X
// server like any other input.
#pragma once

#include <X11/Xlib.h>

#include <string>

class XInput {
public:
    explicit XInput(Display* display);

    // True when the server has the test extension.
    bool ok() const { return ok_; }

    // Screen coordinates.
    void move(int x, int y);
    // Buttons: 1 left, 2 middle, 3 right; 4 and 5 are the wheel up and down.
    void button(int button, bool down);
    void click(int x, int y, int button = 1);
    void double_click(int x, int y);
    // Presses at `from`, moves in steps to `to`, releases there.
    void drag(int from_x, int from_y, int to_x, int to_y, int steps = 8);
    // Wheel notches at the pointer's place: positive turns away from the user (up).
    void wheel(int x, int y, int notches);

    // A key chord named like "ctrl+x", "alt+w", "shift+Tab", "Return", "Down",
    // "End", "F4", "minus": modifiers go down in order, the key is pressed and
    // released, the modifiers come up in reverse. Answers false for an unknown name.
    bool key(const std::string& chord);
    // One key down or up by its X name ("Alt_L", "w").
    bool key_down(const std::string& name);
    bool key_up(const std::string& name);
    // Types printable ASCII text, with Shift where the US layout needs it, and
    // '\n' as Return.
    void type(const std::string& text);

    // Waits until the server has handled everything sent so far.
    void sync();

private:
    bool press_keysym(unsigned long keysym, bool down);
    void type_char(char c);

    Display* display_;
    bool ok_ = false;
};
