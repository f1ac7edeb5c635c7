// The fixture script, compiled by the resource compiler as module "RCTEST",
// read back through the kernel's loaders.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/module/module_registry.h"
#include "platform/kernel/module/resource_formats.h"
#include "platform/kernel/module/string_table.h"
#include "platform/kernel/module/template_loaders.h"
#include "win/keys.h"
#include "win/styles.h"

namespace {

using kernel::ResourceId;

// The function answers a reference, so a missing module throws instead of using ASSERT, which
// works only in functions returning void; gtest reports the exception as a failure.
const kernel::Module& sample() {
    const kernel::Module* m = kernel::find_module("rctest");  // names ignore case
    if (m == nullptr) throw std::runtime_error("module RCTEST is not registered");
    return *m;
}

// Builds the name form of ResourceId from a C string, as against the 16-bit number form.
ResourceId named(const char* s) {
    return ResourceId(std::string_view(s));
}

TEST(RcStringTable, EntriesAcrossBlocksWithEscapes) {
    struct Case {
        std::uint16_t id;
        const char* text;  // nullptr: absent
    } const cases[] = {
        {1, "plain"},       {17, "escapes:\tAA\\ \"quoted\""},
        {300, "far block"}, {101, "by define"},
        {0, nullptr},       {2, nullptr},
        {16, nullptr},      {301, nullptr},
        {5000, nullptr},
    };
    // The absent ids sit beside present ones (0 and 2 around 1, 16 before 17, 301 after 300) and
    // also far from any (5000), so gaps next to entries must answer nothing, as unused ranges do.
    for (const auto& c : cases) {
        const auto text = kernel::load_string(sample(), c.id);
        if (c.text == nullptr) {
            EXPECT_FALSE(text.has_value()) << c.id;
        } else {
            ASSERT_TRUE(text.has_value()) << c.id;
            EXPECT_EQ(*text, c.text);
        }
    }
}

TEST(RcMenu, PopupsItemsOptionsAndNesting) {
    const auto menu = kernel::load_menu(sample(), named("SampleMenu"));
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->items.size(), 2u);
    const auto& one = menu->items[0];
    EXPECT_EQ(one.text, "&One");
    // Flags are compared whole, so any bit beyond the ones listed fails an item.
    EXPECT_EQ(one.flags, MF_POPUP);
    struct Item {
        const char* text;
        std::uint16_t command;
        std::uint16_t flags;
    } const items[] = {
        {"&Open\tCtrl+O", 101, 0},    {"Grey", 2, MF_GRAYED},
        {"Inactive", 3, MF_DISABLED}, {"Checked", 4, MF_CHECKED | MF_GRAYED},
        {"", 0, MF_SEPARATOR},        {"Break", 5, MF_MENUBREAK},
        {"Nested", 0, MF_POPUP},
    };
    // Items come in script order. The separator has empty text and command 0, and Nested is a
    // popup whose one child is checked at index 6 below.
    ASSERT_EQ(one.items.size(), std::size(items));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        EXPECT_EQ(one.items[i].text, items[i].text) << i;
        EXPECT_EQ(one.items[i].command, items[i].command) << i;
        EXPECT_EQ(one.items[i].flags, items[i].flags) << i;
    }
    ASSERT_EQ(one.items[6].items.size(), 1u);
    EXPECT_EQ(one.items[6].items[0].text, "Deep");
    EXPECT_EQ(one.items[6].items[0].command, 6);

    const auto& two = menu->items[1];
    EXPECT_EQ(two.flags, MF_POPUP | MF_HELP);
    ASSERT_EQ(two.items.size(), 1u);
    EXPECT_EQ(two.items[0].flags, MF_MENUBARBREAK);
}

TEST(RcAccelerators, CharacterAndVirtualKeyEntries) {
    const auto table = kernel::load_accelerators(sample(), named("SampleKeys"));
    ASSERT_TRUE(table.has_value());
    struct Entry {
        std::uint8_t flags;
        std::uint16_t key;
        std::uint16_t command;
    } const expected[] = {
        {0, 3, 102},          // "^C": Ctrl+C as character 3
        {0, 'a', 10},         // a character as typed
        {FVIRTKEY, 'B', 11},  // a virtual key is upper case
        {0, 65, 12},          // a number, ASCII
        {FVIRTKEY | FSHIFT | FCONTROL | FALT | FNOINVERT, VK_F2, 13},
    };
    // Entries must come in script order with none extra; flags 0 marks a character entry and
    // FVIRTKEY a virtual key.
    ASSERT_EQ(table->entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(table->entries[i].flags, expected[i].flags) << i;
        EXPECT_EQ(table->entries[i].key, expected[i].key) << i;
        EXPECT_EQ(table->entries[i].command, expected[i].command) << i;
    }
}

TEST(RcDialog, HeaderStatements) {
    const auto d = kernel::load_dialog(sample(), ResourceId(std::uint16_t{7}));
    ASSERT_TRUE(d.has_value());
    // Dialog 7 is numbered; besides the statement styles, its style carries DS_SETFONT along with
    // the point size and face checked below.
    EXPECT_EQ(d->style, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(d->x, 10);
    EXPECT_EQ(d->y, 20);
    EXPECT_EQ(d->cx, 200);
    EXPECT_EQ(d->cy, 100);
    EXPECT_EQ(d->caption, "Sample");
    EXPECT_EQ(d->point_size, 8);
    EXPECT_EQ(d->font_name, "Helv");
    EXPECT_EQ(d->class_name, "SampleClass");
    ASSERT_TRUE(d->menu.has_value());
    // The menu is held as a name, equal to the ResourceId of SampleMenu.
    EXPECT_EQ(*d->menu, named("SampleMenu"));
}

TEST(RcDialog, EachControlStatementWithItsDefaultStyle) {
    // Every control carries WS_CHILD and WS_VISIBLE on top of its statement's default style;
    // predefined classes have a nonzero ordinal and the custom MyClass has 0.
    constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
    struct Control {
        std::uint16_t id;
        const char* class_name;
        std::uint8_t ordinal;
        const char* text;
        std::uint32_t style;
    } const expected[] = {
        {1, "BUTTON", 0x80, "ctl", kChild | BS_CHECKBOX | WS_TABSTOP},
        {2, "MyClass", 0, "own", kChild | 0x10},
        {3, "STATIC", 0x82, "left", kChild | SS_LEFT | WS_GROUP},
        {4, "STATIC", 0x82, "right", kChild | SS_RIGHT | WS_GROUP},
        {5, "STATIC", 0x82, "centre", kChild | SS_CENTER},
        {6, "EDIT", 0x81, "", kChild | ES_MULTILINE | WS_TABSTOP},
        {7, "LISTBOX", 0x83, "", kChild | LBS_NOTIFY | WS_BORDER},
        {8, "BUTTON", 0x80, "push", kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {9, "BUTTON", 0x80, "def", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {10, "BUTTON", 0x80, "radio", kChild | BS_RADIOBUTTON | WS_TABSTOP},
        {11, "BUTTON", 0x80, "check", kChild | BS_CHECKBOX | WS_TABSTOP},
        {12, "BUTTON", 0x80, "autocheck", kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
        {13, "BUTTON", 0x80, "autoradio", kChild | BS_AUTORADIOBUTTON | WS_TABSTOP},
        {14, "BUTTON", 0x80, "group", kChild | BS_GROUPBOX},
        {0xFFFF, "STATIC", 0x82, "SampleIcon", kChild | SS_ICON},
        {16, "SCROLLBAR", 0x84, "", kChild | SBS_VERT},
        {17, "COMBOBOX", 0x85, "", kChild | CBS_SIMPLE | WS_TABSTOP},
        {228, "STATIC", 0x82, "maths", kChild | SS_LEFT | WS_GROUP},
    };
    const auto d = kernel::load_dialog(sample(), ResourceId(std::uint16_t{7}));
    ASSERT_TRUE(d.has_value());
    ASSERT_EQ(d->controls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& c = d->controls[i];
        // SCOPED_TRACE labels each failure with the control's text, and std::hex prints a wrong
        // style in hexadecimal for comparison with the flags.
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(c.id, expected[i].id);
        EXPECT_EQ(c.class_name, expected[i].class_name);
        EXPECT_EQ(c.class_ordinal, expected[i].ordinal);
        EXPECT_EQ(c.text, expected[i].text);
        EXPECT_EQ(c.style, expected[i].style) << std::hex << c.style;
    }
    // Geometry is spot-checked: the first control's x and height, and the last control's negative
    // x, its y and its width.
    EXPECT_EQ(d->controls[0].x, 1);
    EXPECT_EQ(d->controls[0].cy, 4);
    EXPECT_EQ(d->controls[14].cx, 0);  // an ICON control without a size
    const auto& maths = d->controls.back();
    EXPECT_EQ(maths.x, -2);
    EXPECT_EQ(maths.y, 6);
    EXPECT_EQ(maths.cx, 0xF0);
}

TEST(RcDialog, WithoutStatementsGetsTheDefaultStyle) {
    const auto d = kernel::load_dialog(sample(), named("EmptyDialog"));
    ASSERT_TRUE(d.has_value());
    // This dialog has no FONT statement, so unlike dialog 7 its style has no DS_SETFONT.
    EXPECT_EQ(d->style, WS_POPUP | WS_BORDER | WS_SYSMENU);
    EXPECT_TRUE(d->controls.empty());
    EXPECT_TRUE(d->caption.empty());
    EXPECT_TRUE(d->font_name.empty());
}

TEST(RcIcon, TextFormCompiledToPaletteIndicesAndMask) {
    const auto icon = kernel::load_icon(sample(), named("SampleIcon"));
    ASSERT_TRUE(icon.has_value());
    // Indices are row*32+column: the first 16 pixels hold palette indices 0 to 15 opaquely, pixel
    // 16 is clear, 32*15+3 is column 3 of row 15, and 31*32+31 is the last pixel, index 15.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(icon->pixels[i], i);
        EXPECT_FALSE(icon->transparent[i]);
    }
    EXPECT_TRUE(icon->transparent[16]);
    EXPECT_TRUE(icon->transparent[32 * 15 + 3]);
    EXPECT_EQ(icon->pixels[31 * 32 + 31], 15);
    // to_argb gives each opaque pixel its palette colour with full alpha and gives a transparent
    // pixel 0.
    const auto argb = icon->to_argb();
    EXPECT_EQ(argb[0], 0xFF000000u);   // black
    EXPECT_EQ(argb[9], 0xFFFF0000u);   // red
    EXPECT_EQ(argb[6], 0xFF008080u);   // dark cyan
    EXPECT_EQ(argb[15], 0xFFFFFFFFu);  // white
    EXPECT_EQ(argb[20], 0u);           // transparent
}

// Copies a resource's bytes whole, so embedded zero bytes are compared too; each caller checks r
// for null first.
std::string bytes_of(const kernel::Resource* r) {
    return std::string(reinterpret_cast<const char*>(r->data.data()), r->data.size());
}

TEST(RcCustom, FileAndInlineDataUnderNamedAndNumberedTypes) {
    const auto* blob = sample().find(named("SAMPLE_TYPE"), named("sampleblob"));
    ASSERT_NE(blob, nullptr);
    // The length 9 is given because the literal holds a zero byte that would otherwise end the
    // string early.
    EXPECT_EQ(bytes_of(blob), std::string("raw\001\000data", 9));

    const auto* inline_data =
        sample().find(ResourceId(std::uint16_t{0x7100}), ResourceId(std::uint16_t{5}));
    ASSERT_NE(inline_data, nullptr);
    // The literal is split before c so that the hex escape before it does not take c as another
    // hex digit; the length 10 keeps the zero bytes.
    EXPECT_EQ(bytes_of(inline_data), std::string("ab\x02\x01\x06\x05\x04\x03"
                                                 "c\0",
                                                 10));

    const auto* rcdata = sample().find(ResourceId(kernel::rt::kRcData), named("SampleData"));
    ASSERT_NE(rcdata, nullptr);
    EXPECT_EQ(bytes_of(rcdata), std::string("\x01\x00\x02\x00", 4));
}

TEST(RcNameTable, TypeAndResourceNamesReachNumberedResources) {
    const auto* by_numbers =
        sample().find(ResourceId(std::uint16_t{0x7100}), ResourceId(std::uint16_t{5}));
    // find answers the very same pointer for each mix of names and numbers and for any letter
    // case, so the names reach the one numbered resource.
    EXPECT_EQ(sample().find(named("INLINE_TYPE"), named("InlineData")), by_numbers);
    EXPECT_EQ(sample().find(named("inline_type"), named("INLINEDATA")), by_numbers);
    EXPECT_EQ(sample().find(named("INLINE_TYPE"), ResourceId(std::uint16_t{5})), by_numbers);
    EXPECT_EQ(sample().find(ResourceId(std::uint16_t{0x7100}), named("InlineData")), by_numbers);
    // A name belonging to another resource does not resolve under this type.
    EXPECT_EQ(sample().find(named("INLINE_TYPE"), named("EmptyDialog")), nullptr);
}

}  // namespace
