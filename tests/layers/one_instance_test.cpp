// A process holds one instance of each layer's state, whatever it loads: a
// shared object linked against the layers and loaded at run time (as a driver
// is) works on the program's own tables, handles and screen.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless_screen.h"
#include "platform/backend/screen.h"
#include "platform/gdi/object_table.h"
#include "platform/kernel/memory/global_heap.h"
#include "platform/kernel/module/module_registry.h"
#include "platform/user/window_table.h"
#include "windows.h"

namespace {

// A plain window procedure for the test's window class.
LRESULT CALLBACK TestWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(h, msg, wp, lp);
}

class OneInstance : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the probe stays loaded for every test and the class stays
    // registered.
    static void SetUpTestSuite() {
        // RTLD_LOCAL keeps the probe's symbols out of the process-wide lookup; any sharing has to
        // come from the layers being one copy.
        probe_ = dlopen(LAYER_PROBE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(probe_, nullptr) << dlerror();
        WNDCLASS wc{};
        wc.lpfnWndProc = TestWndProc;
        wc.lpszClassName = "OneInstanceTest";
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    template <class F>
    static F* probe(const char* name) {
        // If dlopen failed, probe_ is null and each lookup fails with the symbol's name in the
        // message, without calling dlsym.
        void* f = probe_ ? dlsym(probe_, name) : nullptr;
        EXPECT_NE(f, nullptr) << name;
        return reinterpret_cast<F*>(f);
    }

    static void* probe_;
};

void* OneInstance::probe_ = nullptr;

TEST_F(OneInstance, TheLayersTablesAreThoseOfTheProgram) {
    using Address = const void*();
    // Equal addresses show that the probe's layer singletons are the program's own.
    EXPECT_EQ(probe<Address>("probe_window_table")(), &user::WindowTable::instance());
    EXPECT_EQ(probe<Address>("probe_object_table")(), &gdi::ObjectTable::instance());
    EXPECT_EQ(probe<Address>("probe_global_heap")(), &kernel::GlobalHeap::instance());
}

TEST_F(OneInstance, ItsExportsRegisterInTheProgramsModuleRegistry) {
    auto seen = static_cast<const kernel::Module*>(
        probe<const void*(const char*)>("probe_module")("PROBE"));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen, kernel::find_module("PROBE"));
    EXPECT_NE(seen->find_export("ProbeProc"), nullptr);
}

TEST_F(OneInstance, WindowsMadeOnEitherSideAreOneSet) {
    HWND theirs = probe<HWND(const char*, const char*)>("probe_create_window")("OneInstanceTest",
                                                                               "Made by the probe");
    ASSERT_NE(theirs, 0);
    EXPECT_TRUE(IsWindow(theirs));
    char text[32] = {};
    GetWindowText(theirs, text, sizeof text);
    EXPECT_STREQ(text, "Made by the probe");

    HWND ours = CreateWindow("OneInstanceTest", "Made by the program", WS_OVERLAPPEDWINDOW, 0, 0,
                             200, 100, 0, 0, 0, nullptr);
    ASSERT_NE(ours, 0);
    // A window made by the program is found by title from the probe's side, and the focus set here
    // is what the probe reads.
    EXPECT_EQ(probe<HWND(const char*)>("probe_find_window")("Made by the program"), ours);
    SetFocus(ours);
    EXPECT_EQ(probe<HWND()>("probe_focus")(), ours);
    DestroyWindow(theirs);
    DestroyWindow(ours);
}

TEST_F(OneInstance, HandlesMadeThereAreValidHere) {
    HGLOBAL block = probe<HGLOBAL(const char*)>("probe_global_text")("from the probe");
    ASSERT_NE(block, 0);
    const char* text = static_cast<const char*>(GlobalLock(block));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "from the probe");
    GlobalUnlock(block);
    // GlobalFree returns 0 when it frees the block.
    EXPECT_EQ(GlobalFree(block), 0);

    HPEN pen = probe<HPEN()>("probe_red_pen")();
    LOGPEN seen{};
    // GetObject returns the number of bytes copied, which for a pen is the whole LOGPEN.
    ASSERT_EQ(GetObject(pen, sizeof seen, &seen), static_cast<int>(sizeof seen));
    EXPECT_EQ(seen.lopnColor, RGB(255, 0, 0));
    EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(OneInstance, TheScreenIsOneObjectOfOneClass) {
    const void* theirs = probe<const void*()>("probe_screen")();
    // The screen has the same address from both sides.
    EXPECT_EQ(theirs, &backend::screen());
    // The class's type information is one across the objects: the program
    // can tell what kind of screen the probe's code made.
    EXPECT_NE(dynamic_cast<backend::HeadlessScreen*>(&backend::screen()), nullptr);
}

}  // namespace
