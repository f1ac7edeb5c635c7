// The help files the viewer has open and the windows that asked for each.
// A file stays open while one of its askers needs it; HELP_QUIT from a window
// ends that window's use of every file, and a window that no longer exists
// counts as gone. A file the user opened in the viewer stays until the
// viewer is closed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "help_file.h"

namespace winhelp {

struct OpenHelpFile {
    std::string name;  // the DOS name it was asked by (its identity, without regard to case)
    std::shared_ptr<const help::HelpFile> file;
    std::vector<unsigned> askers;  // window handles
    bool opened_by_user = false;
    std::uint32_t contents_number = 0;  // HELP_SETINDEX's choice, 0 for the file's own

    // The contents topic: HELP_SETINDEX's when it names a topic, else the file's.
    const help::Topic& contents() const;
};

class HelpSession {
public:
    using IsAlive = std::function<bool(unsigned)>;

    OpenHelpFile* find(const std::string& name);
    // Keeps `file` under `name` (replacing a file of that name) and answers it.
    OpenHelpFile& open(const std::string& name, std::shared_ptr<const help::HelpFile> file);
    void add_asker(OpenHelpFile& file, unsigned asker);

    // `asker` needs no more help; files that no living asker needs any more
    // are closed. Answers the names of the files closed.
    std::vector<std::string> quit(unsigned asker, const IsAlive& alive);

    const std::vector<OpenHelpFile>& files() const { return files_; }
    bool empty() const { return files_.empty(); }

private:
    std::vector<OpenHelpFile> files_;
};

}  // namespace winhelp
