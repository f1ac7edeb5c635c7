// Characters made with the compose key reach a pad: the input method reads
// the compose table cut to the characters the platform's text can hold, and
// their sequences still compose; a sequence for a character the text cannot
// hold gives nothing.
// The test framework comes before the X headers, whose macros it would trip on.
#include "ky_on_x.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>

namespace {

class ComposeKeys : public KyOnX {
protected:
    // A key the layout leaves unused becomes the compose key before KY
    // starts, as a person's keyboard settings make one.
    void prepare_folder(const std::string&) override {
        Display* d = x->display();
        int min = 0, max = 0;
        XDisplayKeycodes(d, &min, &max);
        int per = 0;
        KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(min), max - min + 1, &per);
        ASSERT_NE(map, nullptr);
        for (int code = max; code >= min && compose_ == 0; --code) {
            bool unused = true;
            for (int k = 0; k < per; ++k)
                unused = unused && map[(code - min) * per + k] == NoSymbol;
            if (unused) compose_ = static_cast<KeyCode>(code);
        }
        XFree(map);
        ASSERT_NE(compose_, 0) << "no unused key";
        KeySym multi = XK_Multi_key;
        XChangeKeyboardMapping(d, compose_, 1, &multi, 1);
        XSync(d, False);
    }

    void compose(const std::string& first, const std::string& second) {
        XTestFakeKeyEvent(x->display(), compose_, True, CurrentTime);
        XTestFakeKeyEvent(x->display(), compose_, False, CurrentTime);
        XSync(x->display(), False);
        ASSERT_TRUE(input->key(first));
        ASSERT_TRUE(input->key(second));
    }

    KeyCode compose_ = 0;
};

TEST_P(ComposeKeys, ASequenceGivesItsCharacterAndOneTheTextCannotHoldGivesNone) {
    const std::string edit = edit_of(pads().at(0).handle);
    click_in(edit);
    compose("apostrophe", "e");  // é
    compose("equal", "o");       // ő: not in the platform's character set
    compose("C", "equal");       // €
    ASSERT_TRUE(type_into(edit, "!"));
    // The pad holds Windows-1252: é is 0xE9, € 0x80.
    EXPECT_EQ(text(edit), "\xE9\x80!") << picture("compose-keys");
}

KY_ON_X_PASSES(ComposeKeys);

}  // namespace
