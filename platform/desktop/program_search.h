// Finds the file of a program to start, the way programs were looked for:
// a name with a folder is taken as it is (a DOS name such as C:\KY\DBA.EXE
// through the drives, a host path as it is); a bare name is looked for in the
// starting program's own folder, the current directory, then each folder
// of PATH. ".EXE" may be left off or given in any case, and the letter case
// of the name does not matter ("DBA.EXE" finds "dba").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

class ProgramSearch {
public:
    // The result codes of a failed search, as WinExec answers them.
    static constexpr int kFileNotFound = 2;
    static constexpr int kPathNotFound = 3;
    static constexpr int kInvalidProgram = 11;

    // Answers the path of the program, or nullopt with `error` set to one of
    // the codes above.
    static std::optional<std::string> find(std::string_view name, int& error);

    // The folders a bare name is looked for in, in order (the kernel's
    // search_folders(), shared with LoadLibrary).
    static std::vector<std::string> folders();

private:
    static std::vector<std::string> spellings(std::string_view name);
};

}  // namespace desktop
