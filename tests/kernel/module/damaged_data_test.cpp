// The template parsers answer nothing for damaged data: every cut of a good
// template, and a few malformed ones, parse to nullopt without a crash.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/module/accelerator_table.h"
#include "platform/kernel/module/dialog_template.h"
#include "platform/kernel/module/icon_image.h"
#include "platform/kernel/module/menu_template.h"
#include "win/styles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A menu bar with one popup holding one item, 'A' command 9.
const Bytes kMenu = {0, 0, 0, 0, MF_POPUP | MF_END, 0, 'P', 0, MF_END, 0, 9, 0, 'A', 0};
// Two accelerator entries.
const Bytes kAccelerators = {0x01, 0x70, 0, 1, 0, 0x80 | 0x05, 'A', 0, 2, 0};
// A dialog with one static control and a font.
const Bytes kDialog = {
    0xC0, 0,   0xC0, 0x80,  // style: WS_POPUP | WS_CAPTION | DS_SETFONT | DS_MODALFRAME
    1,                      // one control
    1,    0,   2,    0,    30, 0, 40, 0,        // x, y, cx, cy
    0,                                          // no menu
    0,                                          // dialog class
    'C',  0,                                    // caption
    8,    0,   'H',  0,                         // font
    1,    0,   2,    0,    3,  0, 4,  0, 5, 0,  // control rect and id
    0,    0,   0,    0x50,                      // WS_CHILD | WS_VISIBLE
    0x82, 'T', 0,    0};                        // STATIC, "T", no creation data

TEST(DamagedTemplates, GoodDataParses) {
    const auto menu = kernel::MenuTemplate::parse(kMenu);
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->items.size(), 1u);
    EXPECT_EQ(menu->items[0].items[0].command, 9);
    EXPECT_EQ(kernel::AcceleratorTable::parse(kAccelerators)->entries.size(), 2u);
    const auto dialog = kernel::DialogTemplate::parse(kDialog);
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->controls.at(0).text, "T");
    EXPECT_EQ(dialog->controls.at(0).class_name, "STATIC");
}

TEST(DamagedTemplates, EveryCutIsRefused) {
    for (std::size_t n = 0; n < kMenu.size(); ++n) {
        if (n == 4) continue;  // header alone: an empty menu
        EXPECT_FALSE(kernel::MenuTemplate::parse(Bytes(kMenu.begin(), kMenu.begin() + n)))
            << "menu cut at " << n;
    }
    for (std::size_t n = 0; n < kAccelerators.size(); ++n) {
        EXPECT_FALSE(kernel::AcceleratorTable::parse(
            Bytes(kAccelerators.begin(), kAccelerators.begin() + n)))
            << "accelerators cut at " << n;
    }
    for (std::size_t n = 0; n < kDialog.size(); ++n) {
        EXPECT_FALSE(kernel::DialogTemplate::parse(Bytes(kDialog.begin(), kDialog.begin() + n)))
            << "dialog cut at " << n;
    }
    EXPECT_FALSE(kernel::IconImage::parse(Bytes(100, 0)));
}

TEST(DamagedTemplates, MalformedContentIsRefused) {
    Bytes bad_class = kDialog;
    bad_class[bad_class.size() - 4] = 0x99;  // no such predefined class
    EXPECT_FALSE(kernel::DialogTemplate::parse(bad_class));

    Bytes bad_version = kMenu;
    bad_version[0] = 1;
    EXPECT_FALSE(kernel::MenuTemplate::parse(bad_version));

    // Popups nested far deeper than any menu: refused, not recursed into.
    Bytes deep = {0, 0, 0, 0};
    for (int i = 0; i < 100; ++i)
        deep.insert(deep.end(), {MF_POPUP | MF_END, 0, 'p', 0});
    EXPECT_FALSE(kernel::MenuTemplate::parse(deep));

    Bytes icon(40 + 64 + 512 + 128, 0);
    icon[0] = 40;
    icon[4] = 16;  // 16 pixels wide: not an icon of this platform
    EXPECT_FALSE(kernel::IconImage::parse(icon));
}

}  // namespace
