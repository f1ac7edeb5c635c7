// The desktop's atom table and window directory on their own.
#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/atom_table.h"
#include "platform/desktop/window_directory.h"

namespace {

using desktop::AtomTable;
using desktop::WindowDirectory;

// parse_integer_atom accepts '#' followed by decimal digits, leading zeros included, so "#0049151"
// is 49151 (0xBFFF). Zero, 49152 and anything larger give 0. A non-digit, a bare '#' or a missing
// '#' give no value.
TEST(AtomTable, IntegerAtomSpellings) {
    struct Case {
        std::string name;
        std::optional<std::uint16_t> atom;
    } cases[] = {
        {"#1", 1},
        {"#123", 123},
        {"#0049151", 0xBFFF},
        {"#49152", 0},
        {"#0", 0},
        {"#99999999999", 0},
        {"#12a", std::nullopt},
        {"#", std::nullopt},
        {"123", std::nullopt},
        {"Ky", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AtomTable::parse_integer_atom(c.name), c.atom) << c.name;
}

// add folds case, accented letters included, and counts references, so two adds need two removes.
// remove answers 0 on success and the atom itself when nothing is left to remove. A 255-byte name
// is accepted; a 256-byte or empty name gives 0. name spells an integer atom as '#' and digits.
TEST(AtomTable, NamesAreCountedAndFoldedAndBounded) {
    AtomTable table;
    std::uint16_t a = table.add("SampleQuery");
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(table.add("SAMPLEQUERY"), a);
    EXPECT_EQ(table.find("samplequery"), a);
    EXPECT_EQ(table.name(a), "SampleQuery");
    std::uint16_t accented = table.add("\xE9t\xE9");
    EXPECT_EQ(table.find("\xC9T\xC9"), accented);  // accented letters fold too
    EXPECT_EQ(table.remove(a), 0);
    EXPECT_EQ(table.find("SampleQuery"), a) << "one reference left";
    EXPECT_EQ(table.remove(a), 0);
    EXPECT_EQ(table.find("SampleQuery"), 0);
    EXPECT_EQ(table.remove(a), a) << "deleting a missing atom fails";
    EXPECT_NE(table.add(std::string(255, 'x')), 0);
    EXPECT_EQ(table.add(std::string(256, 'x')), 0);
    EXPECT_EQ(table.add(""), 0);
    EXPECT_EQ(table.name(77), "#77");
}

// A permanent atom survives remove, and a second add_permanent in other case returns the same
// atom.
TEST(AtomTable, PermanentAtomsOutliveDeletes) {
    AtomTable table;
    std::uint16_t m = table.add_permanent("SampleStatus");
    EXPECT_EQ(table.remove(m), 0);
    EXPECT_EQ(table.add_permanent("samplestatus"), m);
    EXPECT_EQ(table.find("SampleStatus"), m);
}

// publish and release take the caller's owner id, and publishing a handle is refused to any other
// owner. find matches class or title without regard to case. remove_owner takes away the windows
// of owner 2.
TEST(WindowDirectory, HandlesAreUniqueAndOwned) {
    WindowDirectory d;
    auto a = d.allocate(1);
    auto b = d.allocate(2);
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_FALSE(d.publish(a, 2, "Ky", "stolen")) << "only the owner publishes";
    EXPECT_TRUE(d.publish(a, 1, "Ky", "Query Editor"));
    EXPECT_TRUE(d.publish(b, 2, "SampleServer", "Server"));
    EXPECT_EQ(d.find(std::string("KY"), std::nullopt), a);
    EXPECT_EQ(d.find(std::nullopt, std::string("server")), b);
    d.release(a, 1);
    EXPECT_FALSE(d.owner_of(a));
    EXPECT_NE(d.allocate(1), a) << "a freed handle is not reused at once";
    d.remove_owner(2);
    EXPECT_EQ(d.find(std::string("SampleServer"), std::nullopt), 0);
    EXPECT_TRUE(d.list().empty());
}

}  // namespace
