// The menu loop driven by keys and the mouse: what opens, what is chosen,
// what is not, and the messages the window hears on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu_test_window.h"
#include "platform/backend/headless_screen.h"
#include "platform/backend/input_event.h"
#include "platform/backend/screen.h"
#include "platform/user/menus/menu_tracker.h"
#include "platform/user/message_queue.h"
#include "platform/user/robot/robot.h"
#include "platform/user/robot/robot_requests.h"

namespace menutest {
namespace {

using MenuLoop = MenuWindowTest;

// A nonzero modifier sends the key as a chord (modifier down, key down and up, modifier up); zero
// sends a plain tap.
struct KeyStep {
    UINT modifier;  // held around the key, or 0
    UINT vk;
};

TEST_F(MenuLoop, KeyboardChoosesThroughTheBarAndPopups) {
    struct Case {
        const char* what;
        std::vector<KeyStep> keys;
        std::vector<WPARAM> commands;
    } const cases[] = {
        {"Alt, Down, Enter: the first item of File",
         {{0, VK_MENU}, {0, VK_DOWN}, {0, VK_RETURN}},
         {1}},
        {"Alt, Right, Down, Down, Enter: Cut, past the separator",
         {{0, VK_MENU}, {0, VK_RIGHT}, {0, VK_DOWN}, {0, VK_DOWN}, {0, VK_RETURN}},
         {18}},
        {"F10, Left to the system menu, Left again wraps to the plain bar item, Enter",
         {{0, VK_F10}, {0, VK_LEFT}, {0, VK_LEFT}, {0, VK_RETURN}},
         {70}},
        {"F10, Left, Down opens the system menu, Escape, Escape",
         {{0, VK_F10}, {0, VK_LEFT}, {0, VK_DOWN}, {0, VK_ESCAPE}, {0, VK_ESCAPE}},
         {}},
        {"Alt+E then T: Cut by mnemonics", {{VK_MENU, 'E'}, {0, 'T'}}, {18}},
        {"Alt+E, Up wraps to the last item (a popup), Right opens it, Enter",
         {{VK_MENU, 'E'}, {0, VK_UP}, {0, VK_RIGHT}, {0, VK_RETURN}},
         {40}},
        {"Alt+F, Right moves to the Edit popup, Enter: Undo",
         {{VK_MENU, 'F'}, {0, VK_RIGHT}, {0, VK_RETURN}},
         {17}},
        {"Alt+R: a plain bar item is chosen at once", {{VK_MENU, 'R'}}, {70}},
        {"Alt+F, Escape, Escape: nothing", {{VK_MENU, 'F'}, {0, VK_ESCAPE}, {0, VK_ESCAPE}}, {}},
        {"Alt, Alt: the second press leaves the menu", {{0, VK_MENU}, {0, VK_MENU}}, {}},
        {"Alt+F, Escape, Right, Down, Enter: back on the bar, then Edit",
         {{VK_MENU, 'F'}, {0, VK_ESCAPE}, {0, VK_RIGHT}, {0, VK_DOWN}, {0, VK_RETURN}},
         {17}},
    };
    // One window serves every case, so each case must leave the menu fully closed or the next case
    // starts inside it.
    make_window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the log so commands() sees only the WM_COMMAND messages of this case.
        log_.clear();
        for (const KeyStep& k : c.keys) {
            if (k.modifier)
                chord(k.modifier, k.vk);
            else
                tap(k.vk);
        }
        // The keys are only queued until here. The menu loop runs inside this dispatching and
        // reads the rest of the queued keys itself.
        pump();
        EXPECT_EQ(commands(), c.commands);
        // popups() counts visible MenuPopup windows, so this shows no case left a popup open.
        EXPECT_TRUE(popups().empty());
    }
}

// All strokes but the last are queued at once. The last is queued from robot.then while the menu
// waits, after keys_ and log_ are cleared, so only what the ending stroke and later input cause is
// judged.
TEST_F(MenuLoop, TheKeyThatEndsTheMenuDoesNotReachTheWindowAfterwards) {
    using Kind = backend::InputEvent::Kind;
    // makes_char set to false marks a key whose character arrives as a separate Char event, which
    // text() builds.
    auto down = [](UINT vk, bool makes_char = true) {
        backend::InputEvent e{Kind::KeyDown, vk};
        e.makes_char = makes_char;
        return e;
    };
    auto up = [](UINT vk) { return backend::InputEvent{Kind::KeyUp, vk}; };
    auto text = [](char c) {
        backend::InputEvent e{Kind::Char};
        e.ch = static_cast<BYTE>(c);
        return e;
    };
    using Stroke = std::vector<backend::InputEvent>;
    // A bare Alt press and release, which enters the menu bar without opening a popup.
    const Stroke alt = {down(VK_MENU), up(VK_MENU)};
    // Alt held around E, which opens the Edit popup by its mnemonic.
    const Stroke alt_e = {down(VK_MENU), down('E'), up('E'), up(VK_MENU)};
    struct Case {
        const char* what;
        std::vector<Stroke> strokes;  // the last one ends the menu
        std::vector<WPARAM> commands;
    } const cases[] = {
        {"Alt, Down, Enter",
         {alt, {down(VK_DOWN), up(VK_DOWN)}, {down(VK_RETURN), up(VK_RETURN)}},
         {1}},
        {"Enter whose character comes as text of its own",
         {alt, {down(VK_DOWN), up(VK_DOWN)}, {down(VK_RETURN, false), text('\r'), up(VK_RETURN)}},
         {1}},
        {"Enter held down: its repeats",
         {alt, {down(VK_DOWN), up(VK_DOWN)}, {down(VK_RETURN), down(VK_RETURN), up(VK_RETURN)}},
         {1}},
        {"Escape, Escape",
         {alt_e, {down(VK_ESCAPE), up(VK_ESCAPE)}, {down(VK_ESCAPE), up(VK_ESCAPE)}},
         {}},
        {"a mnemonic letter", {alt_e, {down('T'), up('T')}}, {18}},
        {"a mnemonic letter whose character comes as text",
         {alt_e, {down('T', false), text('t'), up('T')}},
         {18}},
        {"F10 leaves the menu F10 opened",
         {{down(VK_F10), up(VK_F10)}, {down(VK_F10), up(VK_F10)}},
         {}},
    };
    make_window();
    user::Robot robot;
    auto& queue = user::MessageQueue::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The i + 1 bound queues every stroke except the last; a case with one stroke would queue
        // nothing here.
        for (std::size_t i = 0; i + 1 < c.strokes.size(); ++i)
            for (const backend::InputEvent& e : c.strokes[i])
                queue.push_input(e);
        // The last stroke comes while the menu waits for it; what follows is watched.
        robot.then([&] {
            // Clearing inside the callback drops the keyboard messages heard while the menu was
            // being opened.
            keys_.clear();
            log_.clear();
            for (const backend::InputEvent& e : c.strokes.back())
                queue.push_input(e);
        });
        pump();
        EXPECT_EQ(commands(), c.commands);
        EXPECT_TRUE(popups().empty());
        // After the clear, a WM_INITMENU would mean the ending stroke, for example the second F10
        // or a repeated Enter, opened the menu again.
        EXPECT_TRUE(heard(WM_INITMENU).empty()) << "the menu did not open again";
        // Any keyboard message left in keys_ came from the stroke that ended the menu.
        for (const Heard& h : keys_)
            ADD_FAILURE() << "the window heard message " << h.msg << " with " << h.wp;
        // The next key is the window's again.
        keys_.clear();
        // A single WM_CHAR of 'a' afterwards shows the next key reaches the window unchanged and
        // is not swallowed.
        tap('A');
        pump();
        std::vector<WPARAM> chars;
        for (const Heard& h : keys_)
            if (h.msg == WM_CHAR) chars.push_back(h.wp);
        EXPECT_EQ(chars, std::vector<WPARAM>{'a'});
    }
}

// Alt+F opens File and Right twice moves through Edit to the third popup. The menu is entered
// once, so WM_INITMENU comes once with the bar, while each popup gets WM_INITMENUPOPUP with its
// handle in wp and its bar position in the low word of lp.
TEST_F(MenuLoop, InitMenuComesOnceBeforeEachPopupsInit) {
    make_window();
    HMENU bar = GetMenu(hwnd_);
    // Alt+F, Right, Right, Escape, Escape.
    chord(VK_MENU, 'F');
    tap(VK_RIGHT);
    tap(VK_RIGHT);
    tap(VK_ESCAPE);
    tap(VK_ESCAPE);
    pump();
    std::vector<Heard> init = heard(WM_INITMENU);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].wp, bar);
    std::vector<Heard> popups_heard = heard(WM_INITMENUPOPUP);
    ASSERT_EQ(popups_heard.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(popups_heard[static_cast<std::size_t>(i)].wp, GetSubMenu(bar, i));
        EXPECT_EQ(popups_heard[static_cast<std::size_t>(i)].lp,
                  MAKELPARAM(static_cast<WORD>(i), 0));
    }
    // order() lists every logged message as it came, so the keyboard entry (WM_SYSCOMMAND) must
    // come before WM_INITMENU.
    std::vector<UINT> o = order();
    EXPECT_EQ(o.front(), static_cast<UINT>(WM_SYSCOMMAND));  // SC_KEYMENU from Alt+F
    EXPECT_EQ(o.at(1), static_cast<UINT>(WM_INITMENU));
}

// on_init_menu greys command 2 each time the menu opens. on_menu_select copies the items and
// states of the one open popup, telling File from Edit by the text of its first item.
TEST_F(MenuLoop, GreyedItemsCannotBeChosenAndChecksShow) {
    make_window();
    on_init_menu = [](HMENU m) { EnableMenuItem(m, 2, MF_BYCOMMAND | MF_GRAYED); };
    std::vector<std::string> file_items;
    std::vector<std::string> edit_items;
    std::vector<long> file_states;
    std::vector<long> edit_states;
    on_menu_select = [&](WPARAM, LPARAM) {
        std::vector<HWND> p = popups();
        // With no popup or more than one open, the snapshot is skipped.
        if (p.size() != 1) return;
        std::vector<long> states;
        std::vector<std::string> items = items_of(p[0], nullptr, &states);
        if (!items.empty() && items[0] == "New") {
            file_items = items;
            file_states = states;
        }
        if (!items.empty() && items[0] == "Undo\tAlt+BkSp") {
            edit_items = items;
            edit_states = states;
        }
    };
    // Open... is greyed: neither its mnemonic nor Enter on it chooses it.
    chord(VK_MENU, 'F');
    // 'O' is Open's mnemonic but Open is greyed; the two Escapes then close the popup and the bar.
    tap('O');
    tap(VK_RETURN);
    tap(VK_ESCAPE);
    tap(VK_ESCAPE);
    pump();
    EXPECT_TRUE(commands().empty());
    // The item texts come without the ampersands of the resource, and the separator reads as an
    // empty string.
    EXPECT_EQ(file_items, (std::vector<std::string>{"New", "Open...", "", "Exit"}));
    EXPECT_EQ(file_states, (std::vector<long>{0, MF_GRAYED, 0, 0}));

    chord(VK_MENU, 'E');
    tap(VK_ESCAPE);
    tap(VK_ESCAPE);
    pump();
    EXPECT_EQ(edit_items, (std::vector<std::string>{"Undo\tAlt+BkSp", "", "Cut\tShift+Del",
                                                    "Copy\tCtrl+Ins", "Word Wrap", "More"}));
    // Word Wrap is checked from the resource; nothing here sets it.
    EXPECT_EQ(edit_states, (std::vector<long>{0, 0, 0, 0, MF_CHECKED, 0}));
}

// The robot's "state" request is asked for the open Edit popup from inside WM_MENUSELECT. Copy
// (19) is greyed by on_init_menu, and Word Wrap keeps its check from the resource.
TEST_F(MenuLoop, RobotStateOfAnOpenMenuShowsGreyedAndCheckedMarks) {
    make_window();
    on_init_menu = [](HMENU m) { EnableMenuItem(m, 19, MF_BYCOMMAND | MF_GRAYED); };
    user::Robot robot;
    std::string state;
    on_menu_select = [&](WPARAM, LPARAM) {
        std::vector<HWND> p = popups();
        // state.empty() keeps only the first answer; later WM_MENUSELECT messages are ignored.
        if (p.size() == 1 && state.empty())
            state = user::answer_robot_request(robot, "state " + std::to_string(p[0]));
    };
    chord(VK_MENU, 'E');
    tap(VK_ESCAPE);
    tap(VK_ESCAPE);
    pump();
    // Drops the first line of the answer; with no newline, find gives npos, npos + 1 wraps to 0,
    // and the whole answer is kept.
    std::string lines = state.substr(state.find('\n') + 1);
    EXPECT_EQ(lines,
              "item grayed=0 disabled=0 checked=0 Undo\tAlt+BkSp\n"
              "item grayed=0 disabled=0 checked=0 \n"
              "item grayed=0 disabled=0 checked=0 Cut\tShift+Del\n"
              "item grayed=1 disabled=0 checked=0 Copy\tCtrl+Ins\n"
              "item grayed=0 disabled=0 checked=1 Word Wrap\n"
              "item grayed=0 disabled=0 checked=0 More")
        << state;
}

TEST_F(MenuLoop, MouseOpensSwitchesAndChooses) {
    make_window();
    HMENU bar = GetMenu(hwnd_);
    std::size_t most_popups = 0;
    // The largest number of popups seen at any WM_MENUSELECT; 1 proves two popups were never shown
    // at once.
    on_menu_select = [&](WPARAM, LPARAM) { most_popups = std::max(most_popups, popups().size()); };

    // Press File, move to Edit (its popup replaces File's), release; then click Copy.
    POINT file = bar_item_centre(0);
    POINT edit = bar_item_centre(1);
    // The press over File opens its popup. Moving onto Edit with the button held switches popups,
    // and the release over a title leaves Edit's popup open.
    press(file);
    move_to(edit);
    release(edit);
    // Copy is the fourth row of the popup under Edit.
    int row = GetSystemMetrics(SM_CYMENU);
    // The point is built from SM_CYMENU alone, so it lands on Copy only while the popup's rows and
    // separator keep the heights this sum assumes.
    POINT copy{edit.x, edit.y + GetSystemMetrics(SM_CYMENU) / 2 + 2 * row + 8 + row / 2 + 2};
    click(copy);
    pump();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{19}));
    ASSERT_EQ(heard(WM_INITMENUPOPUP).size(), 2u);
    EXPECT_EQ(heard(WM_INITMENUPOPUP)[0].wp, GetSubMenu(bar, 0));
    EXPECT_EQ(heard(WM_INITMENUPOPUP)[1].wp, GetSubMenu(bar, 1));
    EXPECT_EQ(most_popups, 1u);  // File's popup closed as Edit's opened
    EXPECT_TRUE(popups().empty());

    // A click on the plain bar item chooses it; a click outside closes a popup.
    log_.clear();
    click(bar_item_centre(3));
    pump();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{70}));
    log_.clear();
    click(file);
    // The first click opens File's popup; this one, in the client area, closes it. So only one
    // WM_INITMENUPOPUP is heard and no command is sent.
    click({file.x + 300, file.y + 150});  // the client area, away from the popup
    pump();
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(heard(WM_INITMENUPOPUP).size(), 1u);
    EXPECT_TRUE(popups().empty());
}

// Each robot.then step notes the open popup and then queues the next pointer action. Traced:
// File's after the click, Edit's after the move onto Edit, Edit's still after pressing it, the
// third popup after the move, still after the first press on it, and none after the second press.
TEST_F(MenuLoop, APressOnTheTitleThePointerMovedOntoSwitchesToItsPopup) {
    make_window();
    HMENU bar = GetMenu(hwnd_);
    // The popups open after each step: the menu of each, none when closed.
    std::vector<HMENU> open_menus;
    // The last WM_INITMENUPOPUP in the log names the popup shown; the log is never cleared here,
    // so the latest entry is the newest popup.
    auto note = [&] {
        pump();
        HMENU shown = 0;
        for (const Heard& h : heard(WM_INITMENUPOPUP))
            shown = reinterpret_cast<HMENU>(h.wp);
        open_menus.push_back(popups().empty() ? HMENU{0} : shown);
    };
    // Each step is queued while the menu waits for it.
    user::Robot robot;
    POINT file = bar_item_centre(0);
    POINT edit = bar_item_centre(1);
    POINT database = bar_item_centre(2);
    click(file);
    robot.then([&] {
        note();
        move_to(edit);
    });
    robot.then([&] {
        note();
        click(edit);
    });
    robot.then([&] {
        note();
        move_to(database);
    });
    robot.then([&] {
        note();
        click(database);
    });
    robot.then([&] {
        note();
        click(database);
    });
    pump();
    note();
    const std::vector<HMENU> want = {GetSubMenu(bar, 0), GetSubMenu(bar, 1), GetSubMenu(bar, 1),
                                     GetSubMenu(bar, 2), GetSubMenu(bar, 2), HMENU{0}};
    EXPECT_EQ(open_menus, want) << "a second press on the open title closes the menu";
    EXPECT_TRUE(commands().empty());
}

// A screen that tells when the program takes the whole pointer.
class PointerWatch : public backend::HeadlessScreen {
public:
    using HeadlessScreen::HeadlessScreen;
    // Each capture_pointer argument is appended to calls, in order.
    void capture_pointer(bool all) override { calls.push_back(all); }
    std::vector<bool> calls;
};

TEST_F(MenuLoop, AnOpenMenuTakesTheWholePointerAndAPressOutsideTheProgramEndsIt) {
    // The watching screen has the size of the current one and is installed before make_window, so
    // the window and its menu use it.
    auto watch =
        std::make_unique<PointerWatch>(backend::screen().width(), backend::screen().height());
    PointerWatch* screen = watch.get();
    backend::set_screen(std::move(watch));
    make_window();
    std::vector<bool> while_open;
    user::Robot robot;
    click(bar_item_centre(0));
    robot.then([&] {
        // Copied while the popup is open, before the press outside can release anything.
        while_open = screen->calls;
        // Far from the window: where only the desktop is.
        click({screen->width() - 5, screen->height() - 5});
    });
    pump();
    EXPECT_EQ(while_open, std::vector<bool>{true});
    // true once when the menu opened and false once when the press outside ended it.
    EXPECT_EQ(screen->calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_TRUE(commands().empty());
}

// Alt+D opens the popup that holds Start and Execute. find_window finds it by class, items reads
// texts with their tab and accelerator kept, and X then chooses Execute (65).
TEST_F(MenuLoop, RobotFindsTheOpenPopupAndReadsItsItems) {
    make_window();
    user::Robot robot;
    std::optional<std::vector<std::string>> items;
    robot.press("Alt+D");
    robot.then([&] {
        items = robot.items(robot.find_window("MenuPopup", ""));
        robot.press("X");
    });
    robot.wait_idle();
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(*items, (std::vector<std::string>{"Start", "Execute\tCtrl+X"}));
    EXPECT_EQ(commands(), (std::vector<WPARAM>{65}));
    // Once the command is chosen, no MenuPopup window is left to find.
    EXPECT_EQ(robot.find_window("MenuPopup", ""), 0);
}

TEST_F(MenuLoop, OtherMessagesAreDispatchedWhileAPopupIsOpen) {
    make_window();
    user::Robot robot;
    std::vector<std::size_t> popups_when_heard;
    // on_user_message is called for every message at or above WM_USER.
    on_user_message = [&](UINT) { popups_when_heard.push_back(popups().size()); };
    robot.press("Alt+F");
    robot.then([&] { PostMessage(hwnd_, WM_USER + 1, 0, 0); });
    robot.then([&] { robot.press("Esc"); });
    robot.then([&] { robot.press("Esc"); });
    robot.wait_idle();
    // The posted message arrived while exactly one popup was shown, so the menu loop dispatches
    // messages other than its own input.
    EXPECT_EQ(popups_when_heard, (std::vector<std::size_t>{1}));
    EXPECT_TRUE(popups().empty());
    EXPECT_TRUE(commands().empty());
}

// One run cancels menu mode from inside the window procedure, the other releases the mouse
// capture. Either must end the menu with no popup, no capture, no command and no tracking window
// left.
TEST_F(MenuLoop, CancelledMenuClosesAndGivesTheMouseBack) {
    make_window();
    user::Robot robot;
    // WM_USER + 1 cancels the menu; WM_USER + 2 takes the mouse capture away, as
    // a dialog that starts tracking the mouse would.
    on_user_message = [&](UINT msg) {
        if (msg == WM_USER + 1) user::cancel_menu_mode();
        if (msg == WM_USER + 2) ReleaseCapture();
    };
    for (UINT msg : {WM_USER + 1, WM_USER + 2}) {
        SCOPED_TRACE(msg);
        log_.clear();
        robot.press("Alt+E");
        // msg is copied into the callback, so it posts this run's message whenever it runs.
        robot.then([&, msg] { PostMessage(hwnd_, msg, 0, 0); });
        robot.wait_idle();
        EXPECT_TRUE(popups().empty());
        EXPECT_EQ(GetCapture(), 0);
        EXPECT_TRUE(commands().empty());
        EXPECT_EQ(user::tracking_window(), 0);
    }
}

// Z is no mnemonic in File, so the window is asked with WM_MENUCHAR. The high word of its answer
// picks the action: 2 chooses the item at the position in the low word, 1 closes the menu, and 0
// beeps and keeps it open. Position 3 of File is Exit, command 7.
TEST_F(MenuLoop, CharactersThatAreNoMnemonicAskTheWindow) {
    make_window();
    HMENU file = GetSubMenu(GetMenu(hwnd_), 0);
    std::vector<std::pair<WPARAM, LPARAM>> asked;
    struct Case {
        const char* what;
        LRESULT answer;
        std::vector<WPARAM> commands;
    } const cases[] = {
        {"the window names Exit (position 3)", MAKELONG(3, 2), {7}},
        {"the window closes the menu", MAKELONG(0, 1), {}},
        {"the window does not know: a beep, the menu stays", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        asked.clear();
        // The handler refers to this row's c, so each case answers its own value.
        on_menu_char = [&](WPARAM wp, LPARAM lp) {
            asked.emplace_back(wp, lp);
            return c.answer;
        };
        chord(VK_MENU, 'F');
        tap('Z');
        // With answer 0 the menu stays open, so two Escapes close the popup and then the bar.
        if (c.answer == 0) {
            tap(VK_ESCAPE);
            tap(VK_ESCAPE);
        }
        pump();
        EXPECT_EQ(commands(), c.commands);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].first, static_cast<WPARAM>('z'));
        // The low word carries MF_POPUP and the high word the File popup's handle.
        EXPECT_EQ(asked[0].second, MAKELPARAM(MF_POPUP, file));
        EXPECT_TRUE(popups().empty());
    }
}

TEST_F(MenuLoop, TrackPopupMenuChoosesFromAPopupOfItsOwn) {
    make_window();
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 501, "&Alpha");
    AppendMenu(popup, MF_STRING | MF_GRAYED, 502, "&Beta");
    AppendMenu(popup, MF_STRING, 503, "&Gamma");
    // Keys queued before TrackPopupMenu are read by its loop: B is skipped because Beta is greyed,
    // and G chooses Gamma (503).
    tap('B');  // greyed: nothing
    tap('G');
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTALIGN, 100, 100, 0, hwnd_, nullptr));
    pump();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{503}));
    EXPECT_EQ(heard(WM_INITMENUPOPUP).size(), 1u);
    // A handle that is no menu makes TrackPopupMenu fail without opening anything.
    EXPECT_FALSE(TrackPopupMenu(0x7777, 0, 0, 0, 0, hwnd_, nullptr));
    DestroyMenu(popup);
}

}  // namespace
}  // namespace menutest
