// The fixture script compiled as a module's resource table (RCTABLE.DLL)
// holds what its registration as the program module "RCTEST" holds: every
// resource with the same bytes under the same type and name, and the same
// name table.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/kernel/module/module_registry.h"
#include "windows.h"

namespace {

TEST(RcResourceTable, ModuleTableHoldsWhatTheRegistrationHolds) {
    const kernel::Module* registered = kernel::find_module("RCTEST");
    ASSERT_NE(registered, nullptr);
    const HINSTANCE table = LoadLibrary("RCTABLE.DLL");
    ASSERT_GE(table, 32) << "error " << table;
    const kernel::Module* loaded = kernel::module_from_handle(table);
    ASSERT_NE(loaded, nullptr);

    ASSERT_EQ(loaded->resources().size(), registered->resources().size());
    for (const auto& r : registered->resources()) {
        SCOPED_TRACE(r.type.to_string() + " " + r.name.to_string());
        const kernel::Resource* same = loaded->find(r.type, r.name);
        ASSERT_NE(same, nullptr);
        EXPECT_TRUE(same->type == r.type && same->name == r.name) << "found as it is named";
        EXPECT_TRUE(std::equal(r.data.begin(), r.data.end(), same->data.begin(), same->data.end()));
    }
    ASSERT_EQ(loaded->names().size(), registered->names().size());
    for (std::size_t i = 0; i < registered->names().size(); ++i) {
        const auto& a = registered->names()[i];
        const auto& b = loaded->names()[i];
        EXPECT_EQ(b.type_number, a.type_number);
        EXPECT_EQ(b.number, a.number);
        EXPECT_EQ(b.name, a.name);
    }
    FreeLibrary(table);
}

}  // namespace
