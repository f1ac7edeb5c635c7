/*
 * Checks how a Task lays out its segment, with state 16 bytes in, then the stack, then the local
 * heap up to kSegmentSize. It also checks that an oversized layout leaves no heap, that instance
 * handles are distinct, at least 32 and forgotten when their task is destroyed, that the current
 * task is set per thread, and that near pointers map to segment offsets only while a task is
 * current.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/kernel/memory/local_heap.h"
#include "platform/kernel/memory/near_pointer.h"
#include "platform/kernel/task.h"
#include "win/memory.h"

namespace {

using kernel::ProgramLayout;
using kernel::Task;

TEST(Task, SegmentHoldsStateThenStackThenHeap) {
    Task task(ProgramLayout{"KY", 2000, 8192, 0});
    EXPECT_EQ(task.state(), task.segment() + 16);
    // The heap cannot begin before 16 + 2000 + 8192 = 26208, the end of the state and stack.
    EXPECT_GE(task.heap().begin(), 16u + 2000u + 8192u);
    EXPECT_EQ(task.heap().end(), Task::kSegmentSize);
    EXPECT_EQ(task.module_name(), "KY");
    // The state record starts out all zero.
    for (std::size_t i = 0; i < 2000; ++i)
        ASSERT_EQ(task.state()[i], 0);
}

TEST(Task, LayoutLargerThanSegmentLeavesNoHeap) {
    // 40000 bytes of state plus 40000 of stack exceed the segment, so the heap has no free bytes
    // and any LocalAlloc fails.
    Task task(ProgramLayout{"BIG", 40000, 40000, 0});
    EXPECT_EQ(task.heap().largest_free(), 0);
    kernel::Task* previous = kernel::set_current_task(&task);
    EXPECT_EQ(LocalAlloc(LMEM_FIXED, 1), 0);
    kernel::set_current_task(previous);
}

TEST(Task, InstanceHandlesAreDistinctAndFound) {
    auto a = std::make_unique<Task>(ProgramLayout{"A", 0, 0, 0});
    Task b(ProgramLayout{"B", 0, 0, 0});
    EXPECT_GE(a->instance(), 32);
    EXPECT_GE(b.instance(), 32);
    EXPECT_NE(a->instance(), b.instance());
    EXPECT_EQ(kernel::task_from_instance(a->instance()), a.get());
    EXPECT_EQ(kernel::task_from_instance(b.instance()), &b);
    const HINSTANCE gone = a->instance();
    a.reset();
    EXPECT_EQ(kernel::task_from_instance(gone), nullptr);
    EXPECT_EQ(kernel::task_from_instance(0), nullptr);
}

TEST(Task, CurrentTaskIsPerThread) {
    Task task(ProgramLayout{"T", 0, 0, 0});
    kernel::Task* previous = kernel::set_current_task(&task);
    kernel::Task* seen_elsewhere = &task;
    // A fresh thread sees no current task, so setting one here does not reach other threads.
    std::thread([&] { seen_elsewhere = kernel::current_task(); }).join();
    EXPECT_EQ(seen_elsewhere, nullptr);
    EXPECT_EQ(kernel::current_task(), &task);
    EXPECT_EQ(kernel::set_current_task(previous), &task);
}

TEST(Task, NearPointersRoundTrip) {
    Task task(ProgramLayout{"T", 64, 0, 0});
    kernel::Task* previous = kernel::set_current_task(&task);
    char* p = kernel::near_to_pointer(0x1234);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(p), task.segment() + 0x1234);
    EXPECT_EQ(kernel::pointer_to_near(p), 0x1234);
    // Offset 0 maps to nullptr, and a pointer outside the segment maps back to 0.
    EXPECT_EQ(kernel::near_to_pointer(0), nullptr);
    int outside = 0;
    EXPECT_EQ(kernel::pointer_to_near(&outside), 0);
    kernel::set_current_task(previous);
    EXPECT_EQ(kernel::near_to_pointer(0x1234), nullptr);
}

}  // namespace
