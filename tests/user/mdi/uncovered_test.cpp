// What a child uncovers when it is restored, minimized or closed is drawn
// again: the client's background and the other children, down to the windows
// inside them (which a child's WS_CLIPCHILDREN must not leave out).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>

#include "mdi_fixture.h"
#include "platform/user/robot/robot.h"
#include "win/gdi.h"

namespace {

using namespace mditest;

constexpr COLORREF kLowerColour = RGB(200, 0, 0);
constexpr COLORREF kUpperColour = RGB(0, 0, 200);

// A window filled with one colour: red with id 1, blue otherwise.
LRESULT CALLBACK filled_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg != WM_PAINT) return DefWindowProc(hwnd, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH b = CreateSolidBrush(GetWindowWord(hwnd, GWW_ID) == 1 ? kLowerColour : kUpperColour);
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(hwnd, &ps);
    return 0;
}

std::uint32_t screen_rgb(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

bool inside(const RECT& r, POINT p) {
    return PtInRect(&r, p) != 0;
}

class Uncovered : public Mdi {
protected:
    Uncovered() {
        WNDCLASS wc{};
        wc.hInstance = task_.instance();
        wc.lpfnWndProc = filled_proc;
        wc.lpszClassName = "MdiTestFilled";
        RegisterClass(&wc);
    }
    ~Uncovered() override { UnregisterClass("MdiTestFilled", task_.instance()); }

    // A child holding a filled window that covers its whole client area.
    HWND child_with_contents(const char* title, int id) {
        HWND c = create(title);
        CreateWindow("MdiTestFilled", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 2000, 2000, c,
                     static_cast<HMENU>(id), task_.instance(), nullptr);
        return c;
    }

    // Every few pixels of the client area (off its edges) that `lower` does
    // not share with another child: its contents' colour inside its client area, the
    // workspace outside every child. Answers the points that show otherwise.
    std::string stale_points(HWND lower) {
        user::Robot robot;
        robot.wait_idle();
        gdi::Surface shot = robot.screenshot(frame_);
        RECT frame;
        GetWindowRect(frame_, &frame);
        RECT area;
        GetClientRect(g_client, &area);
        MapWindowPoints(g_client, 0, reinterpret_cast<POINT*>(&area), 2);
        RECT lower_window;
        GetWindowRect(lower, &lower_window);
        RECT lower_client;
        GetClientRect(lower, &lower_client);
        MapWindowPoints(lower, 0, reinterpret_cast<POINT*>(&lower_client), 2);
        std::vector<RECT> others;
        for (HWND h = GetWindow(g_client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (h == lower || !IsWindowVisible(h)) continue;
            RECT r;
            GetWindowRect(h, &r);
            others.push_back(r);
        }
        std::ostringstream bad;
        int count = 0;
        for (int y = area.top + 3; y < area.bottom; y += 7) {
            for (int x = area.left + 3; x < area.right; x += 7) {
                const POINT p{x, y};
                bool hidden = false;
                for (const RECT& r : others)
                    hidden |= inside(r, p);
                if (hidden) continue;
                std::uint32_t want = 0;
                if (inside(lower_client, p))
                    want = screen_rgb(kLowerColour);
                else if (inside(lower_window, p))
                    continue;  // its frame
                else
                    want = screen_rgb(GetSysColor(COLOR_APPWORKSPACE));
                const std::uint32_t got = shot.pixel(x - frame.left, y - frame.top) & 0xFFFFFF;
                if (got != want && count++ < 5)
                    bad << "(" << x << "," << y << ") shows " << std::hex << got << " for " << want
                        << std::dec << "; ";
            }
        }
        if (count > 0) bad << count << " points in all";
        return bad.str();
    }
};

TEST_F(Uncovered, WhatAChildUncoversIsDrawnAgain) {
    struct Case {
        const char* name;
        bool maximized;
        std::function<void(HWND)> act;
    };
    const Case cases[] = {
        {"restoring the maximized child", true,
         [](HWND c) { SendMessage(g_client, WM_MDIRESTORE, c, 0); }},
        {"minimizing the maximized child", true,
         [](HWND c) { SendMessage(c, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
        {"closing the maximized child", true,
         [](HWND c) { SendMessage(g_client, WM_MDIDESTROY, c, 0); }},
        {"minimizing a child over another", false,
         [](HWND c) { SendMessage(c, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
        {"closing a child over another", false,
         [](HWND c) { SendMessage(g_client, WM_MDIDESTROY, c, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND lower = child_with_contents("Lower", 1);
        HWND upper = child_with_contents("Upper", 2);
        if (c.maximized) SendMessage(g_client, WM_MDIMAXIMIZE, upper, 0);
        pump();
        c.act(upper);
        pump();
        EXPECT_EQ(stale_points(lower), "");
        for (HWND h : {upper, lower})
            if (IsWindow(h)) SendMessage(g_client, WM_MDIDESTROY, h, 0);
        pump();
    }
}

}  // namespace
