// Resource lookup in a module: numbers and names, the name table, and the
// number written as "#n".
#include <gtest/gtest.h>

#include "platform/kernel/module/module_registry.h"

namespace {

using kernel::ResourceId;

// One-byte arrays whose addresses identify the resource a lookup returns. The test compares
// r->data.data() with them, so the module's resource must point at these arrays.
const std::uint8_t kA[] = {1};
const std::uint8_t kB[] = {2};
const std::uint8_t kC[] = {3};

// The static reference is initialized once, by the lambda called on the spot, so however many
// tests call lookup_module, the resources and names are added to LOOKUP only once.
kernel::Module& lookup_module() {
    static kernel::Module& m = []() -> kernel::Module& {
        kernel::Module& m = kernel::module_named("LOOKUP");
        m.add_resource({ResourceId(std::uint16_t{5}), ResourceId(std::uint16_t{1}), kA});
        m.add_resource(
            {ResourceId(std::string_view("Custom")), ResourceId(std::string_view("Thing")), kB});
        m.add_resource({ResourceId(std::uint16_t{0x7001}), ResourceId(std::uint16_t{3}), kC});
        // Each name entry ties a name to a type number and a name number. Name number 0 names the
        // type itself, which is how "MY_TYPE" stands for type 0x7001 in the cases below.
        m.add_name({5, 1, "FirstDlg"});
        m.add_name({0x7001, 0, "MY_TYPE"});
        m.add_name({0x7001, 3, "Third"});
        return m;
    }();
    return m;
}

// The cases cover numeric ids, "#n" strings read as numbers, string ids and name-table names, all
// compared without case. The failures show that a table name applies only to its own type
// (FirstDlg under type 4 or MY_TYPE), that a number never matches a string-named resource, and
// that "#x5" is not read as a number.
TEST(ResourceLookup, ByNumberNameAndNameTable) {
    const kernel::Module& m = lookup_module();
    struct Case {
        ResourceId type;
        ResourceId name;
        const std::uint8_t* expected;  // nullptr: not found
    } const cases[] = {
        {ResourceId(std::uint16_t{5}), ResourceId(std::uint16_t{1}), kA},
        {ResourceId(std::uint16_t{5}), ResourceId(std::string_view("FirstDlg")), kA},
        {ResourceId(std::uint16_t{5}), ResourceId(std::string_view("firstdlg")), kA},
        {ResourceId(std::string_view("#5")), ResourceId(std::string_view("#1")), kA},
        {ResourceId(std::string_view("CUSTOM")), ResourceId(std::string_view("thing")), kB},
        {ResourceId(std::string_view("MY_TYPE")), ResourceId(std::string_view("Third")), kC},
        {ResourceId(std::string_view("my_type")), ResourceId(std::uint16_t{3}), kC},
        {ResourceId(std::uint16_t{0x7001}), ResourceId(std::string_view("THIRD")), kC},
        {ResourceId(std::uint16_t{4}), ResourceId(std::string_view("FirstDlg")), nullptr},
        {ResourceId(std::string_view("MY_TYPE")), ResourceId(std::string_view("FirstDlg")),
         nullptr},
        {ResourceId(std::string_view("Custom")), ResourceId(std::uint16_t{1}), nullptr},
        {ResourceId(std::string_view("#x5")), ResourceId(std::uint16_t{1}), nullptr},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const kernel::Resource* r = m.find(cases[i].type, cases[i].name);
        if (cases[i].expected == nullptr) {
            EXPECT_EQ(r, nullptr) << "case " << i;
        } else {
            // ASSERT ends the test at a missing resource, so r is never dereferenced when null.
            ASSERT_NE(r, nullptr) << "case " << i;
            EXPECT_EQ(r->data.data(), cases[i].expected) << "case " << i;
        }
    }
}

TEST(ResourceLookup, ApiPointerFormsOfIds) {
    // MAKEINTRESOURCE packs the number 28679 into the pointer, and from_api reads it back as a
    // numeric id.
    EXPECT_TRUE(ResourceId::from_api(MAKEINTRESOURCE(28679)).is_number());
    EXPECT_EQ(ResourceId::from_api(MAKEINTRESOURCE(28679)).number(), 28679);
    // A string name compares equal to its upper-case spelling, and "#12" becomes the number 12.
    EXPECT_EQ(ResourceId::from_api("KyMenu"), ResourceId(std::string_view("KYMENU")));
    EXPECT_EQ(ResourceId::from_api("#12"), ResourceId(std::uint16_t{12}));
    // 70000 does not fit in 16 bits, so "#70000" stays a string id.
    EXPECT_FALSE(ResourceId::from_api("#70000").is_number());
    // A number and the string of the same digits are different ids.
    EXPECT_FALSE(ResourceId(std::uint16_t{1}) == ResourceId(std::string_view("1")));
}

TEST(ResourceLookup, ModulesByNameWithoutCase) {
    lookup_module();
    // The registry finds the module whatever the case of the name.
    EXPECT_EQ(kernel::find_module("lookup"), &lookup_module());
    EXPECT_EQ(kernel::find_module("NOBODY"), nullptr);
}

}  // namespace
