// The text buffer: a moveable block of the program's local heap that
// EM_GETHANDLE answers and EM_SETHANDLE hands over, and what happens when the
// heap is full.
#include <cstring>
#include <vector>

#include "edit_fixture.h"
#include "platform/kernel/memory/local_heap.h"

namespace {

using test::EditFixture;

class EditBuffer : public EditFixture {
protected:
    // The most one allocation could get after compacting: equal before and
    // after means every byte taken was given back. The heap's first moveable
    // block makes its handle table, which stays; that is made first.
    UINT free_bytes() {
        LocalFree(LocalAlloc(LMEM_MOVEABLE, 1));
        return LocalCompact(0);
    }

    HLOCAL block_with(const char* text) {
        HLOCAL h = LocalAlloc(LMEM_MOVEABLE, static_cast<UINT>(std::strlen(text) + 1));
        std::strcpy(LocalLock(h), text);
        LocalUnlock(h);
        return h;
    }
    std::string read_block(HLOCAL h) {
        const char* p = LocalLock(h);
        std::string s = p ? p : "";
        LocalUnlock(h);
        return s;
    }
};

TEST_F(EditBuffer, TextIsAMoveableBlockOfTheProgramsHeap) {
    HWND e = make_edit(kPadStyle, "select 1");
    const HLOCAL h = static_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
    ASSERT_NE(h, 0);
    EXPECT_EQ(read_block(h), "select 1");
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("-- "));
    // Still the same handle, read in place.
    EXPECT_EQ(SendMessage(e, EM_GETHANDLE, 0, 0), h);
    EXPECT_EQ(read_block(h), "-- select 1");
    EXPECT_TRUE(task->heap().consistent());
}

TEST_F(EditBuffer, SetHandleTakesOwnershipAndDestroyFreesIt) {
    const UINT before = free_bytes();
    HWND e = make_edit(kPadStyle);
    const HLOCAL own = static_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
    // The way a file is loaded: the caller frees the control's first block
    // and hands over one of its own.
    HLOCAL text = block_with("one\r\ntwo");
    EXPECT_EQ(LocalFree(own), 0);
    SendMessage(e, EM_SETHANDLE, text, 0);
    EXPECT_EQ(SendMessage(e, EM_GETHANDLE, 0, 0), text);
    EXPECT_EQ(text_of(e), "one\r\ntwo");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), FALSE);
    DestroyWindow(e);
    // The control freed the block it held: freeing it again finds no block.
    EXPECT_EQ(LocalFree(text), text);
    EXPECT_EQ(free_bytes(), before);
    EXPECT_TRUE(task->heap().consistent());
}

TEST_F(EditBuffer, MovingTheTextToANewControlLeaksNothing) {
    const UINT before = free_bytes();
    HWND old_edit = make_edit(kPadStyle, "select *\r\nfrom t");
    SendMessage(old_edit, EM_SETSEL, 0, MAKELPARAM(3, 3));
    // Word wrap on: the text moves to a control of the other style.
    HWND new_edit = make_edit(kWrapStyle);
    const HLOCAL text = static_cast<HLOCAL>(SendMessage(old_edit, EM_GETHANDLE, 0, 0));
    const HLOCAL empty = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 0);
    ASSERT_NE(empty, 0);
    SendMessage(old_edit, EM_SETHANDLE, empty, 0);
    EXPECT_EQ(GetWindowTextLength(old_edit), 0);  // a discarded block reads as empty
    DestroyWindow(old_edit);
    EXPECT_EQ(read_block(text), "select *\r\nfrom t");
    LocalFree(static_cast<HLOCAL>(SendMessage(new_edit, EM_GETHANDLE, 0, 0)));
    SendMessage(new_edit, EM_SETHANDLE, text, 0);
    EXPECT_EQ(text_of(new_edit), "select *\r\nfrom t");
    EXPECT_EQ(selection(new_edit), std::make_pair(0, 0));
    DestroyWindow(new_edit);
    EXPECT_EQ(free_bytes(), before);
}

TEST_F(EditBuffer, ControlWithAnEmptyDiscardedBlockStillTakesText) {
    HWND e = make_edit(kPadStyle);
    LocalFree(static_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0)));
    const HLOCAL empty = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 0);
    SendMessage(e, EM_SETHANDLE, empty, 0);
    SetFocus(e);
    robot.type("ok");
    robot.wait_idle();
    EXPECT_EQ(text_of(e), "ok");
    EXPECT_EQ(read_block(empty), "ok");
}

TEST_F(EditBuffer, FullHeapRefusesTheChangeKeepsTheTextAndSaysErrSpace) {
    HWND e = make_edit(kPadStyle, "select name from t");
    const HLOCAL h = static_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
    std::vector<HLOCAL> hogs;
    for (UINT size = 0x8000; size >= 4; size /= 2)
        while (HLOCAL b = LocalAlloc(LMEM_FIXED, size))
            hogs.push_back(b);
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(7, 11));
    forget_notices();
    const std::string big(2000, 'x');
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(big.c_str()));
    EXPECT_EQ(codes(e), std::vector<WORD>{EN_ERRSPACE});
    EXPECT_EQ(read_block(h), "select name from t");
    EXPECT_EQ(selection(e), std::make_pair(7, 11));
    HWND other = make_edit(kPadStyle, "");
    EXPECT_EQ(other, 0);  // no room for a new control's text either
    for (HLOCAL b : hogs)
        LocalFree(b);
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(big.c_str()));
    EXPECT_EQ(GetWindowTextLength(e), 2000 + 14);
    EXPECT_TRUE(task->heap().consistent());
}

TEST_F(EditBuffer, ControlsOfAnInstanceWithoutAProgramKeepTheirOwnHeap) {
    kernel::set_current_task(nullptr);
    HWND top = CreateWindow("edit", "alone", WS_OVERLAPPED | ES_MULTILINE, 0, 0, 100, 50, 0, 0, 0,
                            nullptr);
    ASSERT_NE(top, 0);
    EXPECT_EQ(text_of(top), "alone");
    SendMessage(top, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("!"));
    EXPECT_EQ(text_of(top), "!alone");
    DestroyWindow(top);
    kernel::set_current_task(task.get());
}

}  // namespace
