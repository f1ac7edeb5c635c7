/*
 * kernel::windows_directory picks its folder from the environment, and GetWindowsDirectory reports
 * it. ScopedEnv changes a variable for one scope and then restores it, so the fixture's KY_WINDIR
 * is back in place for the last check.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/kernel/profile/windows_directory.h"
#include "profile_fixture.h"
#include "win/profile.h"

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // had_ tells a variable that was unset from one set to an empty string, so the destructor
        // can restore either.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (had_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST_F(ProfileTest, WindowsDirectoryFollowsTheEnvironment) {
    // KY_WINDIR wins. Without it, an absolute XDG_CONFIG_HOME gives its "ky" subfolder; otherwise
    // HOME plus ".config/ky" is used, and a relative XDG_CONFIG_HOME is ignored. Destructors run
    // in reverse order, so each variable ends as it began.
    EXPECT_EQ(kernel::windows_directory(), windir_);
    {
        ScopedEnv windir("KY_WINDIR", nullptr);
        ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg-config");
        EXPECT_EQ(kernel::windows_directory(), "/tmp/xdg-config/ky");
        ScopedEnv no_xdg("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(kernel::windows_directory(), "/home/someone/.config/ky");
        ScopedEnv relative("XDG_CONFIG_HOME", "relative/path");
        EXPECT_EQ(kernel::windows_directory(), "/home/someone/.config/ky");
    }
    EXPECT_EQ(kernel::ensure_windows_directory(), windir_);
}

TEST_F(ProfileTest, GetWindowsDirectoryAnswersTheSizeNeededWhenTooSmall) {
    char out[512];
    EXPECT_EQ(GetWindowsDirectory(out, sizeof out), windir_.size());
    EXPECT_EQ(out, windir_);
    // On success, the length without the terminator comes back. When the buffer is too small, the
    // answer is the size needed, counting the terminator.
    EXPECT_EQ(GetWindowsDirectory(out, 4), windir_.size() + 1);
}

}  // namespace
