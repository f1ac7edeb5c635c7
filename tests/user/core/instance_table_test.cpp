// The instance table: a window's instance is made on WM_NCCREATE, lives while
// any message to the window is being handled, and ends once the window is
// destroyed and the last of those handlers has returned.
#include <gtest/gtest.h>

#include <functional>

#include "platform/user/instance_table.h"
#include "windows.h"

namespace {

constexpr UINT kDestroySelf = WM_USER + 1;
constexpr UINT kAskAgain = WM_USER + 2;

// What the test window's instance saw.
struct Life {
    bool ended = false;
    bool alive_after_destroy = false;  // the instance was whole after DestroyWindow
    bool gone_after_destroy = false;   // and knew its window had gone
    bool found_after_destroy = true;   // the table still answered it
};

Life* g_life = nullptr;
// Run by the test window on kDestroySelf (default: DestroyWindow of itself).
std::function<void(HWND)> g_destroy;

struct Counted : user::WindowInstance {
    explicit Counted(Life* l) : life(l) {}
    ~Counted() override { life->ended = true; }
    Life* life;
    int marker = 1234;
};

LRESULT CALLBACK counted_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && !user::make_instance<Counted>(h, g_life)) return FALSE;
    Counted* self = user::instance_of<Counted>(h);
    if (msg == kDestroySelf && self) {
        if (g_destroy)
            g_destroy(h);
        else
            DestroyWindow(h);
        self->life->alive_after_destroy = !self->life->ended && self->marker == 1234;
        self->life->gone_after_destroy = self->gone();
        self->life->found_after_destroy = user::find_instance(h) != nullptr;
        return 1;
    }
    if (msg == kAskAgain) return SendMessage(h, kDestroySelf, 0, 0);
    return DefWindowProc(h, msg, wp, lp);
}

class InstanceTable : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = counted_proc;
        wc.hInstance = 1;
        wc.lpszClassName = "CountedWindow";
        RegisterClass(&wc);
        g_life = &life_;
    }
    void TearDown() override {
        g_destroy = nullptr;
        UnregisterClass("CountedWindow", 1);
        g_life = nullptr;
    }
    HWND make() {
        return CreateWindow("CountedWindow", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr);
    }
    Life life_;
};

TEST_F(InstanceTable, MadeOnCreationAndEndedWithTheWindow) {
    HWND h = make();
    ASSERT_NE(h, 0);
    ASSERT_NE(user::instance_of<Counted>(h), nullptr);
    EXPECT_FALSE(user::instance_of<Counted>(h)->gone());
    DestroyWindow(h);
    EXPECT_TRUE(life_.ended);
    EXPECT_EQ(user::find_instance(h), nullptr);
}

TEST_F(InstanceTable, WindowDestroyedInItsOwnHandlerKeepsItsInstanceUntilTheHandlerReturns) {
    struct Case {
        const char* name;
        UINT msg;                        // what the test sends
        std::function<void(HWND)> kill;  // how the window is destroyed
    };
    const Case cases[] = {
        {"by itself", kDestroySelf, nullptr},
        {"by itself, one send deeper", kAskAgain, nullptr},
        {"with its owner", kDestroySelf, [](HWND h) { DestroyWindow(GetWindow(h, GW_OWNER)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        life_ = Life{};
        g_destroy = c.kill;
        HWND owner = CreateWindow("static", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 1, nullptr);
        HWND h = CreateWindow("CountedWindow", "", WS_POPUP, 0, 0, 10, 10, owner, 0, 1, nullptr);
        ASSERT_NE(h, 0);
        EXPECT_EQ(SendMessage(h, c.msg, 0, 0), 1);
        EXPECT_TRUE(life_.alive_after_destroy);
        EXPECT_TRUE(life_.gone_after_destroy);
        EXPECT_FALSE(life_.found_after_destroy);
        EXPECT_TRUE(life_.ended);
        EXPECT_FALSE(IsWindow(h));
        if (IsWindow(owner)) DestroyWindow(owner);
    }
}

TEST_F(InstanceTable, InstanceOfAnotherClassIsNotAnswered) {
    HWND h = make();
    HWND b = CreateWindow("button", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr);
    EXPECT_EQ(user::instance_of<Counted>(b), nullptr);
    EXPECT_NE(user::find_instance(b), nullptr);
    DestroyWindow(b);
    DestroyWindow(h);
}

}  // namespace
