// A private folder for a fuzzing run, standing in for the user's home (drive
// C:), the Windows directory and the temporary folder. It is made on first
// use, the environment points there (and at a desktop of the process's own),
// and it is removed when the process ends, so a run never touches the user's
// own files or settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class Sandbox {
public:
    static Sandbox& get();

    const std::string& home() const { return home_; }
    const std::string& windir() const { return windir_; }

    // Replaces the host file `path` (absolute, or relative to home) with the bytes.
    void write(const std::string& path, const std::uint8_t* data, std::size_t size) const;

private:
    Sandbox();
    std::string root_;
    std::string home_;
    std::string windir_;
};

}  // namespace fuzz
