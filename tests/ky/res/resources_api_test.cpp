// KY's resources through the API, from a task of module "KY": the build
// stamps found by name, loaded and locked; LoadString.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ky_ids.h"
#include "platform/kernel/task.h"
#include "win/module.h"

namespace {

// Makes a task of module "KY" current for one test and restores the previous current task when the
// test object goes away, so instance() and FindResource with 0 both resolve to KY.
class KyResourceApi : public ::testing::Test {
protected:
    KyResourceApi() : task_(kernel::ProgramLayout{"KY", 64, 0x1000, 0x1000}) {
        previous_ = kernel::set_current_task(&task_);
    }
    ~KyResourceApi() override { kernel::set_current_task(previous_); }

    HINSTANCE instance() const { return task_.instance(); }

    kernel::Task task_;
    kernel::Task* previous_ = nullptr;
};

TEST_F(KyResourceApi, StampsFoundByNameLoadedAndLocked) {
    struct Case {
        const char* name;
        const char* type;
        WORD type_number;
    } const cases[] = {
        {"KyDateStamp", "TEXT_DATE_STAMP", 28679},
        {"KyTimeStamp", "TEXT_TIME_STAMP", 28680},
        {"KyVersion", "TEXT_VERSION", 28681},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HRSRC found = FindResource(instance(), c.name, c.type);
        ASSERT_NE(found, 0);
        // Each stamp is also resource number 1 of its numeric type, and both lookups answer the
        // same handle.
        EXPECT_EQ(FindResource(instance(), MAKEINTRESOURCE(1), MAKEINTRESOURCE(c.type_number)),
                  found);
        EXPECT_EQ(FindResource(0, c.name, c.type), found);  // 0: the current task's module

        const HGLOBAL loaded = LoadResource(instance(), found);
        ASSERT_NE(loaded, 0);
        const char* bytes = LockResource(loaded);
        ASSERT_NE(bytes, nullptr);
        const DWORD size = SizeofResource(instance(), found);
        ASSERT_GT(size, 2u);
        // The first line must end in CR LF with at least one character before it: the LF's index
        // is above 1 and the byte before it is CR.
        const void* lf = std::memchr(bytes, '\n', size);
        ASSERT_NE(lf, nullptr);
        const auto line_end = static_cast<const char*>(lf) - bytes;
        ASSERT_GT(line_end, 1);
        EXPECT_EQ(bytes[line_end - 1], '\r');
        UnlockResource(loaded);
        // Answers FALSE after freeing the only load; the loading-twice test shows TRUE once no
        // load is left.
        EXPECT_EQ(FreeResource(loaded), FALSE);
    }
    if (HRSRC version = FindResource(instance(), "KyVersion", "TEXT_VERSION")) {
        const HGLOBAL loaded = LoadResource(instance(), version);
        // When the version is present, its first 25 bytes are compared, CR LF included.
        EXPECT_EQ(std::string(LockResource(loaded), 25), "Version 1.0 (Standard) \r\n");
        UnlockResource(loaded);
        FreeResource(loaded);
    }
}

TEST_F(KyResourceApi, LoadingTwiceCountsTwoLoads) {
    const HRSRC found = FindResource(instance(), "KyMenu", RT_MENU);
    ASSERT_NE(found, 0);
    const HGLOBAL first = LoadResource(instance(), found);
    // A second load answers the same handle and counts one more load, so it takes two frees to
    // unload it.
    const HGLOBAL second = LoadResource(instance(), found);
    ASSERT_NE(first, 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(FreeResource(first), FALSE);
    EXPECT_NE(LockResource(first), nullptr);  // still loaded once
    UnlockResource(first);
    EXPECT_EQ(FreeResource(first), FALSE);
    // A third free finds nothing loaded and answers TRUE.
    EXPECT_EQ(FreeResource(first), TRUE);  // no longer a loaded resource
}

TEST_F(KyResourceApi, WhatIsNotThereIsNotFound) {
    EXPECT_EQ(FindResource(instance(), "KyNothing", "TEXT_DATE_STAMP"), 0);
    EXPECT_EQ(FindResource(instance(), "KyDateStamp", RT_RCDATA), 0);
    EXPECT_EQ(FindResource(instance(), "DialogAboutDlg", RT_MENU), 0);
    EXPECT_EQ(FindResource(0x7777, "KyMenu", RT_MENU), 0);  // no such instance
    EXPECT_EQ(LoadResource(instance(), 0), 0);
    EXPECT_EQ(SizeofResource(instance(), 0), 0u);
}

// With room for n bytes, at most n − 1 characters are copied and a terminator is written, so size
// 6 gives "Query" and 5. A missing id gives 0 and still writes an empty string over the 'x' bytes.
TEST_F(KyResourceApi, LoadStringCopiesAndCuts) {
    struct Case {
        UINT id;
        int buffer_size;
        const char* text;
        int length;
    } const cases[] = {
        {IDS_CAPTION, 65, "Query Editor", 12},
        {IDS_CAPTION, 6, "Query", 5},
        {IDS_CAPTION, 1, "", 0},
        {IDS_PRINTJOB, 65, "Ky - ", 5},
        {1, 65, "", 0},    // no entry
        {999, 65, "", 0},  // no block
    };
    for (const auto& c : cases) {
        char buffer[80];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(LoadString(instance(), c.id, buffer, c.buffer_size), c.length) << c.id;
        EXPECT_STREQ(buffer, c.text) << c.id;
    }
    char untouched = 'x';
    // A size of 0 writes nothing, and a null buffer answers 0.
    EXPECT_EQ(LoadString(instance(), IDS_CAPTION, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');
    EXPECT_EQ(LoadString(instance(), IDS_CAPTION, nullptr, 10), 0);
}

}  // namespace
