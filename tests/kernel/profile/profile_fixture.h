// Gives each profile test a fresh, empty Windows directory through KY_WINDIR.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Each test gets a new directory from mkdtemp, and KY_WINDIR points at its windows subfolder,
// which the constructor does not create. Tests rely on that to check that reading creates nothing
// and that the first write makes the folder.
class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() {
        char pattern[] = "/tmp/ky-profile-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array.
        root_ = ::mkdtemp(pattern);
        windir_ = root_ + "/windows";
        ::setenv("KY_WINDIR", windir_.c_str(), 1);
    }
    // Owner permissions are restored first because tests make the folder or file read-only, which
    // would stop remove_all. Errors are ignored since windir_ may never have been made.
    ~ProfileTest() override {
        std::error_code ignored;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::permissions(windir_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root_, ignored);
        ::unsetenv("KY_WINDIR");
    }

    std::string path(const std::string& name) const { return windir_ + "/" + name; }

    void write_file(const std::string& name, const std::string& text) const {
        // The folder is made here because the constructor leaves it absent.
        std::filesystem::create_directories(windir_);
        std::ofstream(path(name), std::ios::binary) << text;
    }

    std::string read_file(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string root_;
    std::string windir_;
};
