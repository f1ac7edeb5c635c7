// KY's string table, menu, accelerators, dialogs and icons as compiled from
// ky.rc, checked against the values the program's behaviour depends on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ky_ids.h"
#include "platform/kernel/module/module_registry.h"
#include "platform/kernel/module/string_table.h"
#include "platform/kernel/module/template_loaders.h"
#include "win/keys.h"
#include "win/styles.h"

namespace {

// Looks up the registered module "KY" on each call. When it is missing, each test fails with a
// runtime_error naming it rather than touching a null pointer.
const kernel::Module& ky() {
    const kernel::Module* m = kernel::find_module("KY");
    if (m == nullptr) throw std::runtime_error("module KY is not registered");
    return *m;
}

// One string-table entry: its id and its exact text.
struct StringCase {
    std::uint16_t id;
    const char* text;
};

// Holds the full text of each entry, byte for byte, with its "\n" breaks and padding spaces. The
// %s, %u and %lu placeholders are printf-style, so their number and order must match whatever
// fills them. Ids 8 and 11 carry the same text, and 20 to 24 are the texts the print job tests see
// in the log, the progress dialog and the failure message.
const StringCase kStrings[] = {
    {2, "'%s' not found;\ncreate a new file?"},
    {3, "Cannot find text: %s"},
    {4, "Can't open the file '%s'"},
    {5, "Can't read the file '%s'"},
    {8, "%s is not a valid file name"},
    {9, "Permission setting of %s does not allow access"},
    {10, "%s already exists"},
    {11, "%s is not a valid file name"},
    {12, "Too many open files: cannot open %s"},
    {13, "%s cannot be found"},
    {14, "While attempting to open %s an unknown system error occurred"},
    {15, "%s is too large to edit"},
    {16,
     "%s is not a valid file name;\n\ncheck to ensure the file name has no more than 8 "
     "characters followed by a period and a 3 letter extension."},
    {18, "Database Administrator is not available"},
    {20, "%s on %s"},
    {21, "Can't print '%s'"},
    {22, "Printing '%s' on "},
    {23, "Ky - "},
    {24, "%u of %u page(s) processed"},
    {25, "Query Editor"},
    {26, "ERROR %s. Error detected at line %u of %s"},
    {27, "  Transaction Complete\n\nExecution Time =%s"},
    {28,
     "       Records Processed\n\n%5lu  Deleted%12lu  Inserted\n%5lu  Selected%10lu  "
     "Updated\n\n     Execution Time =%s"},
    {30, "Replace existing '%s'?"},
    {31, "'%s' has been changed. Save file before closing?"},
    {33,
     "These versions of the database administrator and query editor are incompatible. Be "
     "sure you have installed the current version of each."},
};

// Each id must load and match exactly; ASSERT stops the test at the first id that is missing.
TEST(KyStrings, EveryEntryHasItsText) {
    for (const auto& c : kStrings) {
        const auto text = kernel::load_string(ky(), c.id);
        ASSERT_TRUE(text.has_value()) << "string " << c.id;
        EXPECT_EQ(*text, c.text) << "string " << c.id;
    }
}

// Ids in the gaps between entries, 0, and ids past the last entry, 33, must answer no value at all
// rather than an empty string.
TEST(KyStrings, NumbersBetweenTheEntriesAreAbsent) {
    for (std::uint16_t id : {0, 1, 6, 7, 17, 19, 29, 32, 34, 48}) {
        EXPECT_FALSE(kernel::load_string(ky(), id).has_value()) << "string " << id;
    }
}

// A menu item as the test expects it. A null text stands for a separator, whose command is not
// compared.
struct ItemCase {
    const char* text;  // nullptr for a separator
    std::uint16_t command;
};
// A top-level popup with its items in menu order.
struct PopupCase {
    const char* text;
    std::vector<ItemCase> items;
};

TEST(KyMenu, PopupsAndItemsInTheirOrder) {
    // Items are listed in the order they appear, not by command number: Time/Date (24) comes
    // before Word Wrap (23), Execute (65) after Start (66), and Keyboard (99) before Commands
    // (98). The text after a tab is the shortcut shown at the item's right.
    const std::vector<PopupCase> expected = {
        {"&File",
         {{"&New", 1},
          {"&Open...", 2},
          {"&Save", 3},
          {"Save &As...", 4},
          {nullptr, 0},
          {"&Print", 5},
          {"Printer Se&tup...", 6},
          {nullptr, 0},
          {"E&xit", 7}}},
        {"&Edit",
         {{"&Undo\tAlt+BkSp", 17},
          {nullptr, 0},
          {"Cu&t\tShift+Del", 18},
          {"&Copy\tCtrl+Ins", 19},
          {"&Paste\tShift+Ins", 20},
          {"Delete\tDel", 21},
          {nullptr, 0},
          {"&Select All", 22},
          {"Time/&Date\tF5", 24},
          {nullptr, 0},
          {"&Word Wrap", 23}}},
        {"&Search", {{"&Find...", 33}, {"&Next\tF3", 34}, {"&Previous\tF4", 35}}},
        {"&Options", {{"&Acknowledge", 49}, {"&Output To File...", 50}, {"&Warn On Close", 51}}},
        {"&Database", {{"&Start", 66}, {"E&xecute\tCtrl+X", 65}, {"&User", 67}}},
        {"&Window", {{"&Tile", 81}, {"&Cascade", 82}, {"Arrange &Icons", 83}, {"Close &All", 84}}},
        {"&Help",
         {{"&Index", 97},
          {"&Keyboard", 99},
          {"&Commands", 98},
          {"&Procedures", 100},
          {"&Using Help", 101},
          {nullptr, 0},
          {"&About...", 102}}},
    };
    // The menu is loaded by the name KyMenu; its number is checked in the next test.
    const auto menu = kernel::load_menu(ky(), kernel::ResourceId(std::string_view("KyMenu")));
    ASSERT_TRUE(menu.has_value());
    // Requires exactly seven popups, so an extra or missing one stops the test before the loop
    // indexes past either list.
    ASSERT_EQ(menu->items.size(), expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p) {
        const auto& popup = menu->items[p];
        SCOPED_TRACE(expected[p].text);
        EXPECT_EQ(popup.text, expected[p].text);
        EXPECT_EQ(popup.flags, MF_POPUP);  // not greyed, not checked, not at the right edge
        // ASSERT here keeps the inner loop from reading past either item list.
        ASSERT_EQ(popup.items.size(), expected[p].items.size());
        for (std::size_t i = 0; i < popup.items.size(); ++i) {
            const auto& item = popup.items[i];
            const auto& want = expected[p].items[i];
            // Only is_separator() is checked for a separator.
            if (want.text == nullptr) {
                EXPECT_TRUE(item.is_separator()) << "item " << i;
                continue;
            }
            EXPECT_EQ(item.text, want.text);
            EXPECT_EQ(item.command, want.command) << want.text;
            // No item is greyed or checked in the resource itself. The printer tests see Printer
            // Setup greyed at run time, so that state is set by the program.
            EXPECT_EQ(item.flags, 0) << want.text;
        }
    }
}

// The same menu must also load as resource number 1.
TEST(KyMenu, IsAlsoMenuResourceOne) {
    EXPECT_TRUE(kernel::load_menu(ky(), kernel::ResourceId(std::uint16_t{1})).has_value());
}

TEST(KyAccelerators, NineEntriesInTheirOrder) {
    struct Entry {
        std::uint8_t flags;
        std::uint16_t key;
        std::uint16_t command;
    };
    // Entries are listed in table order. The first has flags 0, so its key is a character code
    // rather than a virtual key. The rest are virtual keys with their modifiers, and F1 reaches
    // IDM_HELPINDEX though the menu shows no shortcut for Index.
    const Entry expected[] = {
        {0, 24, IDM_EXECUTE},
        {FVIRTKEY | FALT, VK_BACK, IDM_UNDO},
        {FVIRTKEY | FSHIFT, VK_DELETE, IDM_DELETE},
        {FVIRTKEY, VK_F1, IDM_HELPINDEX},
        {FVIRTKEY, VK_F3, IDM_FINDNEXT},
        {FVIRTKEY, VK_F4, IDM_FINDPREV},
        {FVIRTKEY, VK_F5, IDM_TIMEDATE},
        {FVIRTKEY | FCONTROL, VK_INSERT, IDM_COPY},
        {FVIRTKEY | FSHIFT, VK_INSERT, IDM_PASTE},
    };
    const auto table =
        kernel::load_accelerators(ky(), kernel::ResourceId(std::string_view("KyAccelerators")));
    ASSERT_TRUE(table.has_value());
    // Requires exactly nine entries, compared field by field in order, so reordering the table
    // fails the test.
    ASSERT_EQ(table->entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(table->entries[i].flags, expected[i].flags) << "entry " << i;
        EXPECT_EQ(table->entries[i].key, expected[i].key) << "entry " << i;
        EXPECT_EQ(table->entries[i].command, expected[i].command) << "entry " << i;
    }
}

// ---- Dialogs --------------------------------------------------------------

constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
constexpr std::uint16_t kNone = 0xFFFF;  // the id -1

// One control of a template: its id, window class, text (null means not compared), full style, and
// position and size in dialog units.
struct ControlCase {
    std::uint16_t id;
    const char* class_name;
    const char* text;
    std::uint32_t style;
    int x, y, cx, cy;
};

// A dialog as it is expected, reachable both by its name and by its number.
struct DialogCase {
    const char* name;
    std::uint16_t number;
    std::uint32_t style;
    int x, y, cx, cy;
    const char* caption;
    std::vector<ControlCase> controls;
};

// DS_SETFONT is why every template carries a font, checked below as Helv at 8 points.
constexpr std::uint32_t kModal = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
constexpr std::uint32_t kEditField = kChild | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Used for every list box, the error dialog's included; LBS_SORT keeps their entries sorted.
constexpr std::uint32_t kDirList =
    kChild | LBS_NOTIFY | LBS_SORT | WS_BORDER | WS_VSCROLL | WS_TABSTOP;
// WS_GROUP marks a control as the first of a group for keyboard navigation.
constexpr std::uint32_t kLeftGroup = kChild | SS_LEFT | WS_GROUP;
constexpr std::uint32_t kCentreGroup = kChild | SS_CENTER | WS_GROUP;
constexpr std::uint32_t kPush = kChild | BS_PUSHBUTTON | WS_TABSTOP;
constexpr std::uint32_t kDefPush = kChild | BS_DEFPUSHBUTTON | WS_TABSTOP;

// Built once, on the first call, as a function-local static and shared by both dialog tests. Each
// entry's number is its resource number, 1 to 9.
const std::vector<DialogCase>& dialogs() {
    // In the About dialog, the date, time and version fields (ids 17 to 19) hold placeholder text
    // in the template. The progress dialog's three empty centred lines are the ones the print job
    // fills while printing.
    static const std::vector<DialogCase> all = {
        {"DialogAboutDlg",
         1,
         kModal,
         22,
         16,
         240,
         90,
         "About Tamor Query Editor",
         {
             {kNone, "STATIC", "KyIcon", kChild | SS_ICON, 30, 15, 16, 17},
             {kNone, "STATIC", "TAMOR", kCentreGroup, 60, 4, 120, 8},
             {kNone, "STATIC", "Query Editor", kCentreGroup, 60, 14, 120, 8},
             {17, "STATIC", "Mmm XX 19XX", kCentreGroup, 60, 24, 120, 8},
             {18, "STATIC", "XX:XX:XX", kCentreGroup, 60, 34, 120, 8},
             {19, "STATIC", "Version X.XX", kCentreGroup, 60, 44, 120, 8},
             {kNone, "STATIC", nullptr, kCentreGroup, 0, 54, 240, 8},
             {1, "BUTTON", "OK", kDefPush | WS_GROUP, 104, 68, 32, 14},
         }},
        {"DialogErrorDlg",
         2,
         kModal | WS_SYSMENU,
         22,
         16,
         200,
         92,
         "Query Editor",
         {
             {kNone, "STATIC", "StopIcon", kChild | SS_ICON, 6, 4, 16, 17},
             {50, "STATIC", "", kLeftGroup, 32, 4, 164, 32},
             {kNone, "STATIC", "Database Administrator was expecting:", kLeftGroup, 4, 40, 132, 8},
             {49, "LISTBOX", "", kDirList, 5, 50, 132, 40},
             {1, "BUTTON", "OK", kDefPush | WS_GROUP, 150, 60, 40, 14},
         }},
        {"DialogFindDlg",
         3,
         kModal,
         18,
         13,
         167,
         69,
         "Search For Text",
         {
             {kNone, "STATIC", "&Find:", kLeftGroup, 6, 12, 31, 10},
             {66, "EDIT", "", kEditField, 43, 11, 114, 12},
             {65, "BUTTON", "&Case Sensitive", kChild | BS_CHECKBOX | WS_TABSTOP, 19, 28, 137, 12},
             {67, "BUTTON", "&Next", kDefPush, 11, 48, 45, 14},
             {68, "BUTTON", "&Previous", kPush, 63, 48, 45, 14},
             {2, "BUTTON", "C&ancel", kPush, 116, 48, 43, 14},
         }},
        {"DialogOpenDlg",
         4,
         kModal,
         20,
         20,
         204,
         118,
         "Open File",
         {
             {kNone, "STATIC", "Open File &Name ", kLeftGroup, 8, 6, 65, 12},
             {98, "EDIT", "", kEditField, 74, 6, 80, 12},
             {100, "STATIC", "", kLeftGroup, 74, 24, 82, 10},
             {kNone, "STATIC", "&Files", kLeftGroup, 6, 23, 55, 10},
             {99, "LISTBOX", "", kDirList, 5, 34, 61, 83},
             {kNone, "STATIC", "&Directories", kLeftGroup, 74, 37, 58, 10},
             {97, "LISTBOX", "", kDirList, 73, 49, 61, 69},
             {1, "BUTTON", "OK", kPush | WS_GROUP, 160, 6, 40, 14},
             {2, "BUTTON", "Cancel", kPush | WS_GROUP, 160, 26, 40, 14},
         }},
        {"DialogOutputSaveAsDlg",
         5,
         kModal,
         29,
         19,
         169,
         116,
         "Save Derived Table",
         {
             {kNone, "STATIC", "Save File &Name As:", kLeftGroup, 6, 5, 95, 12},
             {113, "EDIT", "", kEditField, 5, 17, 95, 12},
             {kNone, "STATIC", "&Directories", kChild | SS_LEFT, 6, 42, 77, 10},
             {114, "LISTBOX", "", kDirList, 5, 55, 90, 50},
             {1, "BUTTON", "OK", kDefPush, 112, 10, 40, 14},
             {2, "BUTTON", "Delete", kPush, 112, 30, 40, 14},
             {115, "STATIC", "", kLeftGroup, 6, 31, 99, 10},
         }},
        {"DialogOutputToFileDlg",
         6,
         kModal,
         29,
         19,
         169,
         108,
         "Output To File",
         {
             {kNone, "STATIC", "Output File &Name As:", kLeftGroup, 6, 5, 95, 12},
             {129, "EDIT", "", kEditField, 5, 17, 95, 12},
             {kNone, "STATIC", "&Directories", kChild | SS_LEFT, 6, 42, 77, 10},
             {130, "LISTBOX", "", kDirList, 5, 55, 90, 50},
             {1, "BUTTON", "OK", kDefPush, 112, 10, 52, 14},
             {2, "BUTTON", "Cancel", kPush, 112, 30, 52, 14},
             {131, "STATIC", "", kLeftGroup, 6, 31, 99, 10},
             {kNone, "BUTTON", "&Mode", kChild | BS_GROUPBOX, 112, 50, 52, 53},
             {132, "BUTTON", "&Screen", kChild | BS_RADIOBUTTON | WS_GROUP, 116, 61, 44, 12},
             {133, "BUTTON", "&Append", kChild | BS_RADIOBUTTON, 116, 73, 44, 12},
             {134, "BUTTON", "&Overwrite", kChild | BS_RADIOBUTTON, 116, 85, 44, 12},
         }},
        {"DialogPrinterProgressDlg",
         7,
         kModal,
         56,
         61,
         158,
         66,
         "Print File",
         {
             {146, "STATIC", "", kChild | SS_CENTER, 4, 6, 150, 8},
             {145, "STATIC", "", kChild | SS_CENTER, 4, 18, 150, 8},
             {147, "STATIC", "", kChild | SS_CENTER, 4, 30, 150, 8},
             {2, "BUTTON", "Cancel", kDefPush | WS_GROUP, 53, 48, 52, 14},
         }},
        {"DialogSaveAsDlg",
         8,
         kModal,
         29,
         19,
         169,
         116,
         "Save File",
         {
             {kNone, "STATIC", "Save File &Name As:", kLeftGroup, 6, 5, 95, 12},
             {161, "EDIT", "", kEditField, 5, 17, 95, 12},
             {kNone, "STATIC", "&Directories", kLeftGroup, 6, 42, 77, 10},
             {162, "LISTBOX", "", kDirList, 5, 55, 90, 50},
             {1, "BUTTON", "OK", kDefPush, 112, 10, 40, 14},
             {2, "BUTTON", "Cancel", kPush, 112, 30, 40, 14},
             {163, "STATIC", "", kLeftGroup, 6, 31, 99, 10},
         }},
        {"DialogUserIdentifyDlg",
         9,
         kModal,
         22,
         16,
         140,
         50,
         "Database User",
         {
             {kNone, "STATIC", "Enter User Information", kLeftGroup, 4, 4, 104, 8},
             {kNone, "STATIC", "&User ID:", kLeftGroup, 4, 20, 36, 8},
             {kNone, "STATIC", "&Password:", kLeftGroup, 4, 36, 36, 8},
             {193, "EDIT", "", kEditField, 44, 18, 40, 12},
             {194, "EDIT", "", kEditField | ES_PASSWORD, 44, 34, 40, 12},
             {1, "BUTTON", "OK", kDefPush | WS_GROUP, 100, 4, 36, 14},
             {2, "BUTTON", "Cancel", kPush | WS_GROUP, 100, 22, 36, 14},
         }},
    };
    return all;
}

TEST(KyDialogs, EveryTemplateAsGiven) {
    // Each expected dialog is loaded by name and compared field by field.
    for (const auto& want : dialogs()) {
        SCOPED_TRACE(want.name);
        const auto d = kernel::load_dialog(ky(), kernel::ResourceId(std::string_view(want.name)));
        // ASSERT ends this dialog's checks when it does not load, so nothing is read from an empty
        // result.
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->style, want.style);
        EXPECT_EQ(d->x, want.x);
        EXPECT_EQ(d->y, want.y);
        EXPECT_EQ(d->cx, want.cx);
        EXPECT_EQ(d->cy, want.cy);
        EXPECT_EQ(d->caption, want.caption);
        EXPECT_EQ(d->font_name, "Helv");
        EXPECT_EQ(d->point_size, 8);
        // No template has its own menu or window class; an empty class name means the default
        // dialog class.
        EXPECT_FALSE(d->menu.has_value());
        EXPECT_EQ(d->class_name, "");
        // ASSERT on the count so the control loop indexes only what both lists hold.
        ASSERT_EQ(d->controls.size(), want.controls.size());
        for (std::size_t i = 0; i < want.controls.size(); ++i) {
            const auto& c = d->controls[i];
            const auto& w = want.controls[i];
            SCOPED_TRACE("control " + std::to_string(i));
            EXPECT_EQ(c.id, w.id);
            EXPECT_EQ(c.class_name, w.class_name);
            // Controls given null text in the table skip the text comparison.
            if (w.text != nullptr) {
                EXPECT_EQ(c.text, w.text);
            }
            // On a mismatch both styles print in hex, so the differing bits can be read.
            EXPECT_EQ(c.style, w.style) << std::hex << c.style << " vs " << w.style;
            EXPECT_EQ(c.x, w.x);
            EXPECT_EQ(c.y, w.y);
            EXPECT_EQ(c.cx, w.cx);
            EXPECT_EQ(c.cy, w.cy);
        }
    }
}

TEST(KyDialogs, NamesAndNumbersReachTheSameTemplate) {
    for (const auto& want : dialogs()) {
        // Builds the ResourceId from a 16-bit number. Each number must reach a template whose
        // caption matches the one found by name.
        const auto by_number = kernel::load_dialog(ky(), kernel::ResourceId(want.number));
        ASSERT_TRUE(by_number.has_value()) << want.name;
        EXPECT_EQ(by_number->caption, want.caption) << want.name;
    }
    // Names compare without regard to case.
    EXPECT_TRUE(kernel::load_dialog(ky(), kernel::ResourceId(std::string_view("dialogaboutdlg")))
                    .has_value());
}

// ---- Icons ----------------------------------------------------------------

TEST(KyIcons, ThreeIconsOfSixteenColours) {
    // Indices into the standard 16-colour palette, named as the test uses them.
    constexpr std::uint8_t kDarkCyan = 6, kRed = 9, kWhite = 15;
    struct IconCase {
        const char* name;
        std::vector<std::uint8_t> colours;  // each appears in the image
    };
    const IconCase cases[] = {
        {"KyIcon", {kDarkCyan, kWhite, kRed}},
        {"PadIcon", {kWhite, kRed}},
        {"StopIcon", {kRed, kWhite}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto icon = kernel::load_icon(ky(), kernel::ResourceId(std::string_view(c.name)));
        ASSERT_TRUE(icon.has_value());
        // 32 × 32 pixels, one palette index each, stored row by row.
        ASSERT_EQ(icon->pixels.size(), 32u * 32u);
        // Each icon uses the standard palette, not colours of its own.
        EXPECT_EQ(icon->palette, kernel::IconImage::standard_palette());
        for (std::uint8_t colour : c.colours) {
            bool seen = false;
            // Only opaque pixels count, so a colour present only in transparent pixels does not
            // pass.
            for (std::size_t i = 0; i < icon->pixels.size(); ++i)
                seen = seen || (!icon->transparent[i] && icon->pixels[i] == colour);
            EXPECT_TRUE(seen) << "colour " << int(colour);
        }
        const auto argb = icon->to_argb();
        // to_argb gives 0, alpha included, for a transparent pixel; pixel 0 is checked both in the
        // converted image and in the mask.
        EXPECT_EQ(argb[0], 0u);  // the top-left corner is transparent in each
        EXPECT_TRUE(icon->transparent[0]);
    }
}

TEST(KyIcons, StopSignIsRedInItsMiddleAndRoundedAtItsCorners) {
    const auto icon = kernel::load_icon(ky(), kernel::ResourceId(std::string_view("StopIcon")));
    ASSERT_TRUE(icon.has_value());
    const auto argb = icon->to_argb();
    // Pixel (row, column) sits at row × 32 + column. Row 8, column 4 must be opaque red, with
    // alpha and red both at 0xFF and the other channels 0.
    EXPECT_EQ(argb[8 * 32 + 4], 0xFFFF0000u);  // red inside the left edge
    // Row 1, column 1 must be fully transparent.
    EXPECT_EQ(argb[1 * 32 + 1], 0u);           // a cut corner lets the background show
}

}  // namespace
