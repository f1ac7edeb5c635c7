/*
 * Keeps the open help files, each with the windows that asked for it. open reuses an entry whose
 * name matches without regard to case. quit removes one asker and any dead ones, then closes each
 * file that no asker needs, unless the user opened it.
 */
#include "help_session.h"

#include <algorithm>

#include "text_case.h"

namespace winhelp {

const help::Topic& OpenHelpFile::contents() const {
    if (contents_number != 0) {
        // A HELP_SETINDEX number that names no topic in the file falls back to the file's own
        // contents.
        if (const help::Topic* t = file->topic_by_number(contents_number)) return *t;
    }
    return file->contents();
}

OpenHelpFile* HelpSession::find(const std::string& name) {
    for (OpenHelpFile& f : files_) {
        if (help::compare_without_case(f.name, name) == 0) return &f;
    }
    return nullptr;
}

OpenHelpFile& HelpSession::open(const std::string& name,
                                std::shared_ptr<const help::HelpFile> file) {
    if (OpenHelpFile* existing = find(name)) {
        // Reopening keeps the askers, the user flag and the contents number. Only the loaded file
        // is replaced.
        existing->file = std::move(file);
        return *existing;
    }
    // The returned reference points into files_, and a later push_back or quit can move or remove
    // it.
    files_.push_back(OpenHelpFile{name, std::move(file), {}, false, 0});
    return files_.back();
}

void HelpSession::add_asker(OpenHelpFile& file, unsigned asker) {
    if (std::find(file.askers.begin(), file.askers.end(), asker) == file.askers.end())
        file.askers.push_back(asker);
}

std::vector<std::string> HelpSession::quit(unsigned asker, const IsAlive& alive) {
    std::vector<std::string> closed;
    for (OpenHelpFile& f : files_) {
        // Every file's askers are cleared of windows that alive reports gone, not only the files
        // that `asker` used.
        std::erase_if(f.askers, [&](unsigned w) { return w == asker || !alive(w); });
    }
    std::erase_if(files_, [&](const OpenHelpFile& f) {
        if (!f.askers.empty() || f.opened_by_user) return false;
        closed.push_back(f.name);
        return true;
    });
    return closed;
}

}  // namespace winhelp
