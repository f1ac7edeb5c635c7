// Where a desktop keeps its state: a folder private to the user,
// <base>/ky-desktop-<uid>/<name>, where <base> is $XDG_RUNTIME_DIR when it is
// set, else $TMPDIR, else /tmp, and <name> comes from $KY_DESKTOP ("default"
// when unset; see desktop_name_from_environment). Both folders are mode 0700 and owned by the user.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#pragma GCC visibility push(default)

namespace desktop {

class RuntimeFolder {
public:
    // The desktop name selected by the environment: $KY_DESKTOP; else, in a
    // test process ($KY_TEST set), "test-<pid>", a desktop of its own; else
    // "default".
    static std::string desktop_name_from_environment();

    // True for a usable desktop name: 1 to 64 letters, digits, '.', '_' or
    // '-', and not "." or "..".
    static bool valid_name(std::string_view name);

    // Makes (or checks) the folder of desktop `name` under `base` (the
    // environment's choice when empty). Answers the folder, or nullopt with
    // `error` set when the name is invalid or a folder is not private to
    // the user (wrong owner, group or other access, a symbolic link).
    static std::optional<std::string> prepare(std::string_view name, std::string base,
                                              std::string& error);
};

}  // namespace desktop

#pragma GCC visibility pop
