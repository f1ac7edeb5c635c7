// The application state record: its widths, the message block, and where it
// lives.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/module/program.h"
#include "platform/kernel/task.h"
#include "shell/app_state.h"

namespace {

// Pins each field's byte count. The first five are two bytes and the text buffers have fixed
// lengths, so changing any of these widths fails here.
TEST(AppState, FieldWidths) {
    AppState s{};
    EXPECT_EQ(sizeof s.hInst, 2u);
    EXPECT_EQ(sizeof s.hwndFrame, 2u);
    EXPECT_EQ(sizeof s.hDevMode, 2u);
    EXPECT_EQ(sizeof s.fAcknowledge, 2u);
    EXPECT_EQ(sizeof s.pendingSpaces, 2u);
    EXPECT_EQ(sizeof s.szCaption, 65u);
    EXPECT_EQ(sizeof s.szUserId, 65u);
    EXPECT_EQ(sizeof s.szPassword, 65u);
    EXPECT_EQ(sizeof s.szDateStamp, 34u);
    EXPECT_EQ(sizeof s.szVersionStamp, 34u);
    EXPECT_EQ(sizeof s.szOutputPath, 260u);
    EXPECT_EQ(sizeof s.szFindText, 65u);
    EXPECT_EQ(sizeof s.szPathBuf, 260u);
    EXPECT_EQ(sizeof s.szPrinterSpec, 160u);
    EXPECT_EQ(sizeof s.szPrintDevice, 640u);
}

// Copies six distinct values as raw bytes at KY_MESSAGE_BLOCK_OFFSET and reads them back by name.
// This passes only if the six fields sit together in this order. Twelve bytes for six values means
// two bytes each.
TEST(AppState, MessageNumbersAreOneBlockInOrder) {
    AppState s{};
    const UINT numbers[6] = {0xC001, 0xC002, 0xC003, 0xC004, 0xC005, 0xC006};
    auto* base = reinterpret_cast<char*>(&s);
    std::memcpy(base + KY_MESSAGE_BLOCK_OFFSET, numbers, KY_MESSAGE_BLOCK_SIZE);
    EXPECT_EQ(KY_MESSAGE_BLOCK_SIZE, 12u);
    EXPECT_EQ(s.msgInitiate, 0xC001);
    EXPECT_EQ(s.msgLogOff, 0xC002);
    EXPECT_EQ(s.msgLogOn, 0xC003);
    EXPECT_EQ(s.msgQuery, 0xC004);
    EXPECT_EQ(s.msgResponse, 0xC005);
    EXPECT_EQ(s.msgStatus, 0xC006);
}

TEST(AppState, LivesInTheTasksDataSegmentAndStartsZero) {
    const kernel::ProgramLayout* layout = kernel::declared_program();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->module_name, "KY");
    EXPECT_EQ(layout->state_size, sizeof(AppState));

    // A Task built from the layout holds its own zero-filled state. App() resolves to the current
    // task's state, so set_current_task decides which record is read and written.
    kernel::Task task(*layout);
    kernel::Task* previous = kernel::set_current_task(&task);
    AppState& app = App();
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(&app), task.state());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&app);
    for (std::size_t i = 0; i < sizeof(AppState); ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    app.hwndFrame = 0x1234;
    EXPECT_EQ(App().hwndFrame, 0x1234);

    kernel::Task other(*layout);  // another copy has a record of its own
    kernel::set_current_task(&other);
    EXPECT_EQ(App().hwndFrame, 0);
    // Restores the earlier current task so that nothing keeps pointing at task or other once they
    // go out of scope.
    kernel::set_current_task(previous);
}

// With no current task, App() still returns writable storage. Resetting the field to zero leaves
// that record as it was found.
TEST(AppState, WithoutATaskAnswersARecordOfItsOwn) {
    kernel::Task* previous = kernel::set_current_task(nullptr);
    App().hwndDba = 7;  // does not crash and touches no task
    EXPECT_EQ(App().hwndDba, 7);
    App().hwndDba = 0;
    kernel::set_current_task(previous);
}

}  // namespace
