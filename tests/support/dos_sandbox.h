// A fresh folder for each test, standing in for the user's home, Windows
// directory and temporary directory, so that no test touches the real ones.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/dos/drive_table.h"

class DosSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        // "kd" and six random characters: a valid 8.3 name, so the sandbox's
        // DOS name never changes when other sandboxes appear beside it.
        char pattern[] = "/tmp/kdXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        home_ = root_ + "/home";
        std::filesystem::create_directories(home_);
        std::filesystem::create_directories(root_ + "/win");
        std::filesystem::create_directories(root_ + "/tmp");
        old_cwd_ = std::filesystem::current_path();
        setenv("HOME", home_.c_str(), 1);
        setenv("KY_WINDIR", (root_ + "/win").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
        setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
        std::filesystem::current_path(home_);
        kernel::DriveTable::reset();
    }

    void TearDown() override {
        std::filesystem::current_path(old_cwd_);
        kernel::DriveTable::reset();
        std::error_code ec;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root_, ec);
    }

    // Writes `text` to the host file `path` (relative to the home folder).
    void write_host(const std::string& path, const std::string& text) {
        const auto full = std::filesystem::path(home_) / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }

    std::string read_host(const std::string& path) {
        std::ifstream in(std::filesystem::path(home_) / path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Writes SYSTEM.INI of the sandbox's Windows directory and forgets the drives.
    void write_system_ini(const std::string& text) {
        std::ofstream(root_ + "/win/SYSTEM.INI") << text;
        kernel::DriveTable::reset();
    }

    // Makes the host folder `path` (relative to home) the host's working
    // directory and forgets the drives, as a program started there sees them.
    void start_in(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(home_) / path);
        std::filesystem::current_path(std::filesystem::path(home_) / path);
        kernel::DriveTable::reset();
    }

    std::string root_;
    std::string home_;
    std::filesystem::path old_cwd_;
};
