/*
 * Tests the edit control's text model on a local heap laid over a 64 KB vector, so each check can
 * also read the text straight from the moveable block the model holds. SetUp creates the model
 * afresh for each test. The helpers type one character at a time as Typing changes, which is how
 * runs of typing become a single undo step. The tests cover where the text lives, selection
 * clamping around CR LF, undo and undo-of-undo for each kind of change, the modified flag, the
 * length limit, a full heap refusing a change whole, and blocks handed in with set_handle and
 * given up with release.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/kernel/memory/local_heap.h"
#include "platform/user/controls/edit/edit_model.h"
#include "win/memory.h"

namespace {

using user::edit::ChangeKind;
using user::edit::EditModel;

class EditModelTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the vector must come before the heap over its
    // bytes, and the heap before the model built on it.
    std::vector<std::uint8_t> segment = std::vector<std::uint8_t>(0x10000);
    kernel::LocalHeap heap{segment.data(), 16, 0x10000};
    EditModel model{heap, true};

    // A failed create stops the test here, so no test body runs against a model that has no block.
    void SetUp() override { ASSERT_TRUE(model.create()); }

    void type(std::string_view s) {
        for (char c : s)
            model.replace_selection(std::string_view(&c, 1), ChangeKind::Typing);
    }
    // The text as read straight from the block, the way a program reads it.
    std::string in_block() {
        // A null lock is read as empty text; the unlock balances the lock whichever way the read
        // went.
        const char* p = heap.lock(model.handle());
        std::string s = p ? p : "";
        heap.unlock(model.handle());
        return s;
    }
};

TEST_F(EditModelTest, TextLivesInTheMoveableBlock) {
    EXPECT_EQ(in_block(), "");
    type("select 1");
    EXPECT_EQ(in_block(), "select 1");
    EXPECT_EQ(model.caret(), 8u);
    model.set_selection(0, 6);
    model.replace_selection("SELECT\r\n");
    // The selection 0..6 covers "select", so " 1" follows the new CR LF and the text now has two
    // lines.
    EXPECT_EQ(in_block(), "SELECT\r\n 1");
    EXPECT_EQ(model.lines().count(), 2);
    EXPECT_TRUE(heap.consistent());
}

TEST_F(EditModelTest, SelectionClampsToTheText) {
    model.set_text("ab\r\ncd");
    model.set_selection(0, 0xE000);
    EXPECT_EQ(model.sel_start(), 0u);
    EXPECT_EQ(model.sel_end(), 6u);
    // Position 3 lies between CR and LF and snaps back to 2; the caret follows the second
    // argument, here 1.
    model.set_selection(3, 1);  // into the middle of CR LF, and backwards
    EXPECT_EQ(model.sel_start(), 1u);
    EXPECT_EQ(model.sel_end(), 2u);
    EXPECT_EQ(model.caret(), 1u);
}

struct UndoCase {
    const char* name;
    void (*change)(EditModel&);
    const char* after;
    const char* undone;
};

// A free copy of the fixture's type helper, because the case lambdas have no captures and are
// stored as plain function pointers.
void type_into(EditModel& m, std::string_view s) {
    for (char c : s)
        m.replace_selection(std::string_view(&c, 1), ChangeKind::Typing);
}

TEST_F(EditModelTest, UndoOfEachKindAndUndoOfUndoRedoes) {
    const UndoCase cases[] = {
        {"typing is one step",
         [](EditModel& m) {
             m.set_selection(3, 3);
             type_into(m, "xyz");
         },
         "abcxyz def", "abc def"},
        {"typing over a selection",
         [](EditModel& m) {
             m.set_selection(0, 3);
             type_into(m, "QQ");
         },
         "QQ def", "abc def"},
        {"backspaces are one step",
         [](EditModel& m) {
             m.set_selection(3, 3);
             m.delete_back();
             m.delete_back();
         },
         "a def", "abc def"},
        {"deletes are one step",
         [](EditModel& m) {
             m.set_selection(3, 3);
             m.delete_forward();
             m.delete_forward();
         },
         "abcef", "abc def"},
        {"delete of a selection",
         [](EditModel& m) {
             // Deleting 1..5 removes "bc d" in one step, leaving "aef".
             m.set_selection(1, 5);
             m.delete_back();
         },
         "aef", "abc def"},
        {"replace selection",
         [](EditModel& m) {
             m.set_selection(4, 7);
             m.replace_selection("x\r\ny");
         },
         "abc x\r\ny", "abc def"},
        {"a caret move ends the typing step",
         [](EditModel& m) {
             m.set_selection(0, 0);
             type_into(m, "1");
             // Moving the caret ends the typing run, so undo takes out only the "2" and leaves
             // "1abc def".
             m.set_selection(1, 1);
             type_into(m, "2");
         },
         "12abc def", "1abc def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(model.set_text("abc def"));
        EXPECT_FALSE(model.can_undo());
        c.change(model);
        EXPECT_EQ(model.text(), c.after);
        ASSERT_TRUE(model.can_undo());
        EXPECT_TRUE(model.undo().changed);
        EXPECT_EQ(model.text(), c.undone);
        // Undo toggles: a second undo puts the change back and a third removes it again.
        EXPECT_TRUE(model.undo().changed);  // undo of the undo redoes
        EXPECT_EQ(model.text(), c.after);
        EXPECT_TRUE(model.undo().changed);
        EXPECT_EQ(model.text(), c.undone);
    }
}

TEST_F(EditModelTest, UndoSelectsWhatItRestored) {
    model.set_text("hello world");
    model.set_selection(0, 6);
    model.delete_back();
    model.undo();
    EXPECT_EQ(model.sel_start(), 0u);
    EXPECT_EQ(model.sel_end(), 6u);
}

TEST_F(EditModelTest, ModifiedFlag) {
    EXPECT_FALSE(model.modified());
    type("a");
    EXPECT_TRUE(model.modified());
    model.set_modified(false);
    // An undo counts as a change, so it sets the flag that was just cleared; set_text clears it.
    model.undo();
    EXPECT_TRUE(model.modified());
    model.set_text("x");
    EXPECT_FALSE(model.modified());
}

TEST_F(EditModelTest, LimitShortensTheInsertion) {
    EXPECT_EQ(model.limit(), 30000u);
    model.set_limit(5);
    model.set_text("abc");
    model.set_selection(3, 3);
    // With a limit of 5 only "de" fits after "abc"; the change is made and reported as truncated.
    auto r = model.replace_selection("defgh");
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(model.text(), "abcde");
    // At the limit typing inserts nothing, but the result still reports truncation.
    r = model.replace_selection("x", ChangeKind::Typing);
    EXPECT_FALSE(r.changed);
    EXPECT_TRUE(r.truncated);
    // A CR LF is never cut in half.
    model.set_limit(4);
    model.set_text("ab");
    model.set_selection(2, 2);
    // Inserting "c\r\n" would give 5 bytes; cutting at 4 would split the pair, so only "c" goes
    // in.
    model.replace_selection("c\r\n");
    EXPECT_EQ(model.text(), "abc");
    model.set_limit(0);
    EXPECT_EQ(model.limit(), EditModel::kMaxLimit);
}

TEST_F(EditModelTest, FullHeapRefusesTheWholeChangeAndKeepsTheText) {
    model.set_text("keep me");
    // Take every byte the heap has left.
    std::vector<HLOCAL> hogs;
    // Sizes halve from 0x8000 down to 4, and each size is allocated until it fails, so the
    // leftover space goes in ever smaller pieces.
    for (UINT size = 0x8000; size >= 4; size /= 2)
        while (HLOCAL h = heap.alloc(LMEM_FIXED, size))
            hogs.push_back(h);
    model.set_selection(7, 7);
    const std::string big(600, 'x');
    auto r = model.replace_selection(big);
    EXPECT_TRUE(r.no_room);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(in_block(), "keep me");
    EXPECT_EQ(model.caret(), 7u);
    EXPECT_TRUE(heap.consistent());
    for (HLOCAL h : hogs)
        heap.free(h);
    // Once the heap is freed the same insertion succeeds: 7 bytes plus 600 gives 607.
    EXPECT_TRUE(model.replace_selection(big).changed);
    EXPECT_EQ(model.length(), 607u);
}

TEST_F(EditModelTest, DiscardedEmptyBlockReadsEmptyAndGrows) {
    HLOCAL old = model.handle();
    // A zero-sized moveable block is read as empty text with one line, and typing grows it under
    // the same handle.
    HLOCAL empty = heap.alloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 0);
    ASSERT_NE(empty, 0);
    model.set_handle(empty);
    EXPECT_EQ(model.handle(), empty);
    EXPECT_EQ(model.length(), 0u);
    EXPECT_EQ(model.lines().count(), 1);
    type("ok");
    EXPECT_EQ(in_block(), "ok");
    EXPECT_EQ(model.handle(), empty);
    // The block held before was handed back to its owner, not freed.
    EXPECT_NE(heap.size(old), 0u);
    heap.free(old);
}

TEST_F(EditModelTest, HandedOverBlockIsReadInPlace) {
    HLOCAL block = heap.alloc(LMEM_MOVEABLE, 16);
    char* p = heap.lock(block);
    std::memcpy(p, "one\r\ntwo\r\nx", 12);
    heap.unlock(block);
    HLOCAL old = model.handle();
    model.set_handle(block);
    heap.free(old);
    EXPECT_EQ(model.lines().count(), 3);
    EXPECT_EQ(model.lines().start(1), 5u);
    EXPECT_EQ(model.lines().end(1), 8u);
    model.release();
    // After release the block has size 0, so the model freed the block it was given.
    EXPECT_EQ(heap.size(block), 0u);
    EXPECT_TRUE(heap.consistent());
}

}  // namespace
