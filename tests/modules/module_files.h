// What the module tests share: the folder of the test program (the system
// folder, where the build put SAMPLE.DLL and the broken modules), whether a
// file is mapped into this process, and a sandbox with the home as C:.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/dos_sandbox.h"

namespace test {

inline std::string program_folder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// True when a mapping of this process comes from the file `path`.
inline bool mapped(const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.compare(slash, std::string::npos, path) == 0)
            return true;
    }
    return false;
}

class ModuleSandbox : public DosSandbox {
protected:
    // A file of the home folder, made with `bytes`.
    std::string home_file(const std::string& name, const std::string& bytes) {
        write_host(name, bytes);
        return home_ + "/" + name;
    }
    std::string sample_path() const { return program_folder() + "/SAMPLE.DLL"; }
    std::string sample_bytes() const {
        std::ifstream in(sample_path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace test
