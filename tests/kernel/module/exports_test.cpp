// Exported procedures declared with EXPORT_PROC, reached with GetProcAddress,
// and the program declared with KY_PROGRAM.
#include <gtest/gtest.h>

#include "kyx/app_state.h"
#include "platform/kernel/module/module_registry.h"
#include "platform/kernel/module/program.h"
#include "platform/kernel/task.h"
#include "win/module.h"

namespace {

// Returns message + 1 so that a call through a looked-up pointer can be told apart from any other:
// passing 41 must give back 42, as the second test checks.
LRESULT SAMPLEWNDPROC(HWND, UINT message, WPARAM, LPARAM) {
    return message + 1;
}
BOOL SAMPLEDLGPROC(HWND, UINT, WPARAM, LPARAM) {
    return TRUE;
}

// Only its size matters to the tests. KY_PROGRAM records sizeof(SampleState) as the state size,
// and GetAppStateRecord refuses a request one byte larger.
struct SampleState {
    char text[100];
    WORD flags;
};

}  // namespace

// These declarations sit outside the anonymous namespace and attach each procedure to module
// SAMPLE under its own name, which is how find_export and GetProcAddress reach it below.
EXPORT_PROC(SAMPLE, SAMPLEWNDPROC);
EXPORT_PROC(SAMPLE, SAMPLEDLGPROC);
// The two numbers come back unchanged as heap_size 0x3000 and stack_size 0x1800 in the layout that
// declared_program returns.
KY_PROGRAM(SAMPLE, SampleState, 0x3000, 0x1800);

namespace {

TEST(Exports, DeclaredProceduresAreFoundByNameWithoutCase) {
    const kernel::Module* m = kernel::find_module("SAMPLE");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->find_export("SAMPLEWNDPROC"), reinterpret_cast<FARPROC>(&SAMPLEWNDPROC));
    // A lower-case spelling still finds the export, so export names compare without regard to
    // case.
    EXPECT_EQ(m->find_export("sampledlgproc"), reinterpret_cast<FARPROC>(&SAMPLEDLGPROC));
    EXPECT_EQ(m->find_export("NOSUCHPROC"), nullptr);
}

TEST(Exports, GetProcAddressAndProcedureInstancesFromATask) {
    kernel::Task task(*kernel::declared_program());
    const FARPROC proc = GetProcAddress(task.instance(), "SAMPLEWNDPROC");
    ASSERT_NE(proc, nullptr);
    const FARPROC instance_proc = MakeProcInstance(proc, task.instance());
    // Here MakeProcInstance hands back the very pointer it was given, so calling it is a direct
    // call into SAMPLEWNDPROC.
    EXPECT_EQ(instance_proc, proc);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(instance_proc)(0, 41, 0, 0), 42);
    FreeProcInstance(instance_proc);

    EXPECT_EQ(GetProcAddress(task.instance(), "NOSUCHPROC"), nullptr);
    // Neither a numeric id made with MAKEINTRESOURCE nor a null name matches any export.
    EXPECT_EQ(GetProcAddress(task.instance(), MAKEINTRESOURCE(1)), nullptr);
    EXPECT_EQ(GetProcAddress(task.instance(), nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(0x7FFF, "SAMPLEWNDPROC"), nullptr);  // no such instance
}

TEST(Program, DeclaredLayoutGivesTheTasksSegment) {
    const kernel::ProgramLayout* layout = kernel::declared_program();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->module_name, "SAMPLE");
    EXPECT_EQ(layout->state_size, sizeof(SampleState));
    EXPECT_EQ(layout->heap_size, 0x3000u);
    EXPECT_EQ(layout->stack_size, 0x1800u);
}

TEST(Program, TheRunningInstancesRecordIsReachedThroughTheApi) {
    kernel::Task task(*kernel::declared_program());
    // set_current_task returns the task it replaces, which is kept so the last line can restore it
    // for later tests. With no current task there is no record to hand out.
    kernel::Task* previous = kernel::set_current_task(nullptr);
    EXPECT_EQ(GetAppStateRecord(sizeof(SampleState)), nullptr) << "no instance runs here";
    kernel::set_current_task(&task);
    EXPECT_EQ(GetAppStateRecord(sizeof(SampleState)), task.state());
    // Size 0 and sizeof(SampleState) both return the record while one byte more does not, so the
    // record is given when it is at least as large as the size asked.
    EXPECT_EQ(GetAppStateRecord(0), task.state());
    EXPECT_EQ(GetAppStateRecord(sizeof(SampleState) + 1), nullptr) << "a record too small";
    kernel::set_current_task(previous);
}

}  // namespace
