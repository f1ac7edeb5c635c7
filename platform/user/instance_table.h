// What a window class keeps for each of its windows (an edit control's text
// and view, a list box's items, a dialog's controls and font...), in one
// table of the layer. A class procedure makes its window's instance on
// WM_NCCREATE; the table drops it once WM_NCDESTROY has been answered. Every
// message sent or dispatched to a window holds the window's instance until its
// procedure returns, so a window destroyed by what its own handler did (a
// parent that destroys a control hearing its notification) keeps its instance
// for the rest of that handler, and loses it when the handler returns. A
// handler that goes on after sending asks its instance whether the window is
// gone.
#pragma once

#include <memory>
#include <utility>

#include "win/user.h"

namespace user {

class WindowInstance {
public:
    virtual ~WindowInstance() = default;

    // True once the window has been destroyed (WM_NCDESTROY answered).
    bool gone() const { return gone_; }

private:
    friend void erase_instance(HWND hwnd);
    bool gone_ = false;
};

// Gives `hwnd` its instance (replacing one it had); answers it, or nullptr
// when `hwnd` is not a window of this program.
WindowInstance* attach_instance(HWND hwnd, std::shared_ptr<WindowInstance> instance);
// The instance of `hwnd`, or nullptr (none, or the window has gone).
WindowInstance* find_instance(HWND hwnd);
// Marks the window's instance gone and drops the table's hold on it; it ends
// when the last dispatch to the window returns.
void erase_instance(HWND hwnd);

// Makes a T (from `args`) as the instance of `hwnd`.
template <class T, class... Args>
T* make_instance(HWND hwnd, Args&&... args) {
    return static_cast<T*>(attach_instance(hwnd, std::make_shared<T>(std::forward<Args>(args)...)));
}

// The instance of `hwnd` when it is a T, else nullptr.
template <class T>
T* instance_of(HWND hwnd) {
    return dynamic_cast<T*>(find_instance(hwnd));
}

// Holds a window's instance for the length of one call of its procedure
// (made by the layer's message delivery; an instance attached during the call
// is held as well).
class InstanceHold {
public:
    explicit InstanceHold(HWND hwnd);
    ~InstanceHold();
    InstanceHold(const InstanceHold&) = delete;
    InstanceHold& operator=(const InstanceHold&) = delete;

private:
    friend WindowInstance* attach_instance(HWND, std::shared_ptr<WindowInstance>);
    HWND hwnd_;
    std::shared_ptr<WindowInstance> held_;
    InstanceHold* outer_;
};

}  // namespace user
