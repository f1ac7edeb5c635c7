/*
 * Holds the viewer's single state: it finds and loads help files, opens them into the session, and
 * moves between topics. Along the way it maintains the Back stack and a History listed most recent
 * first. Every move goes through go, which updates history, shows the topic in the frame's topic
 * area and refreshes the frame. handle carries out a program's request: it loads the file if
 * needed, records the asker, and pushes the current place onto Back when the request switches
 * files. Failures are queued in messages rather than shown at once.
 */
#include "viewer.h"

#include <unistd.h>

#include "kyx/dos_paths.h"
#include "kyx/help_engine.h"
#include "text_case.h"
#include "topic_window.h"

namespace winhelp {

namespace {

// History keeps at most this many places; the oldest drop off the end.
constexpr std::size_t kHistoryLength = 40;

// Returns the directory of the running executable, read from the /proc/self/exe link, or empty if
// that link cannot be read. readlink does not add a terminator, so its returned length is used to
// build the string.
std::string program_folder() {
    char exe[MAX_HOST_PATH];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    std::string path(exe, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

// A name that resolves to a directory is rejected, so a folder is never taken for a help file.
std::optional<std::string> host_file(const std::string& dos) {
    char host[MAX_HOST_PATH];
    BYTE attributes = 0;
    if (!DosNameToHostPath(dos.c_str(), host, sizeof host, &attributes)) return std::nullopt;
    if (attributes & FA_DIREC) return std::nullopt;
    return std::string(host);
}

// The host path of a help file: a bare name beside the viewer, else in the
// Windows directory; any other name as the DOS file system resolves it.
std::optional<std::string> find_help_file(const std::string& name) {
    // A name containing a separator or a drive colon is resolved as given, with no search.
    if (name.find_first_of("\\/:") != std::string::npos) return host_file(name);
    char windir[MAX_HOST_PATH];
    GetWindowsDirectory(windir, sizeof windir);
    for (const std::string& folder : {program_folder(), std::string(windir)}) {
        char dos[512];
        // Each folder is turned back into a DOS path, so the name can be joined with a backslash
        // and resolved like any other DOS name.
        if (folder.empty() || !HostPathToDosName(folder.c_str(), dos, sizeof dos)) continue;
        std::string path = dos;
        if (path.back() != '\\') path += '\\';
        if (auto host = host_file(path + name)) return host;
    }
    return std::nullopt;
}

// Keeps what follows the last separator; for example, C:\HELP\APP.HLP gives APP.HLP.
std::string base_name(const std::string& dos) {
    const auto cut = dos.find_last_of("\\:/");
    return cut == std::string::npos ? dos : dos.substr(cut + 1);
}

}  // namespace

Viewer& Viewer::get() {
    static Viewer viewer;
    return viewer;
}

// Errors name the file by its base name only. The opened file is moved into a shared pointer so
// the session and the topic windows can share it.
std::shared_ptr<const help::HelpFile> Viewer::load(const std::string& name, std::string& error) {
    auto host = find_help_file(name);
    if (!host) {
        error = "Cannot find the file " + base_name(name) + ".";
        return nullptr;
    }
    auto file = help::HelpFile::open(*host, error);
    if (!file) return nullptr;
    return std::make_shared<const help::HelpFile>(std::move(*file));
}

// Pushes the current place onto Back before switching. The contents are then shown with remember
// false, so go does not push a second time.
bool Viewer::open_by_user(HWND frame, const std::string& name, std::string& error) {
    auto loaded = load(name, error);
    if (!loaded) return false;
    OpenHelpFile& f = session.open(name, std::move(loaded));
    f.opened_by_user = true;
    if (current_topic)
        back.push_back(Place{current_file, current_topic->context, current_topic->title});
    current_file = f.name;
    go(frame, &f.contents(), false);
    return true;
}

OpenHelpFile* Viewer::file() {
    return session.find(current_file);
}

// With remember true, the current topic goes onto Back unless the same topic is being shown again.
// History drops any older entry for the same file and context before adding this one at the front,
// so each place appears only once. Nothing changes when there is no current file or no topic.
void Viewer::go(HWND frame, const help::Topic* topic, bool remember) {
    OpenHelpFile* f = file();
    if (!f || !topic) return;
    if (remember && current_topic && current_topic != topic)
        back.push_back(Place{current_file, current_topic->context, current_topic->title});
    current_topic = topic;
    Place here{current_file, topic->context, topic->title};
    std::erase_if(history,
                  [&](const Place& p) { return p.file == here.file && p.context == here.context; });
    history.push_front(here);
    if (history.size() > kHistoryLength) history.pop_back();
    show_topic(topic_area(frame), f->file, topic, true);
    refresh_frame(frame);
}

void Viewer::go_contents(HWND frame) {
    if (OpenHelpFile* f = file()) go(frame, &f->contents());
}

void Viewer::go_context(HWND frame, const std::string& context) {
    OpenHelpFile* f = file();
    if (!f) return;
    if (const help::Topic* t = f->file->topic(context)) {
        go(frame, t);
        return;
    }
    go_contents(frame);
    messages.push_back("The topic " + context + " does not exist in " + base_name(f->name) +
                       "; the contents are shown instead.");
}

// Pops one place. If that file has been closed since, the entry is simply dropped and nothing is
// shown. Remember is false, so going back does not push onto Back again.
void Viewer::go_back(HWND frame) {
    if (back.empty()) return;
    Place p = back.back();
    back.pop_back();
    if (!session.find(p.file)) return;
    current_file = p.file;
    OpenHelpFile* f = file();
    if (const help::Topic* t = f->file->topic(p.context)) go(frame, t, false);
}

// Nothing changes when the place's file or its topic no longer exists; otherwise the current place
// is pushed onto Back here, once.
void Viewer::go_place(HWND frame, const Place& place) {
    OpenHelpFile* f = session.find(place.file);
    if (!f) return;
    const help::Topic* t = f->file->topic(place.context);
    if (!t) return;
    if (current_topic)
        back.push_back(Place{current_file, current_topic->context, current_topic->title});
    current_file = place.file;
    go(frame, t, false);
}

// Drops Back and History entries whose files are no longer open. If the current file is still open
// nothing else changes; otherwise the contents of the last file in the session's list are shown.
bool Viewer::show_remaining(HWND frame) {
    std::erase_if(back, [&](const Place& p) { return !session.find(p.file); });
    std::erase_if(history, [&](const Place& p) { return !session.find(p.file); });
    if (file()) return true;
    current_topic = nullptr;
    if (session.empty()) return false;
    current_file = session.files().back().name;
    go_contents(frame);
    return true;
}

// HELP_QUIT removes the asker and closes the frame when no file is left. Every other command finds
// or loads the file and records the asker; HELP_SETINDEX only stores the contents topic number.
// When the request switches files, the current place is pushed here and go is told not to
// remember, so Back gains exactly one entry.
bool Viewer::handle(HWND frame, HWND asker, const HelpRequest& request) {
    if (request.command == HELP_QUIT) {
        // The callback lets the session check whether each recorded asker handle is still a live
        // window.
        session.quit(asker, [](unsigned w) { return IsWindow(static_cast<HWND>(w)) != 0; });
        if (!show_remaining(frame)) PostMessage(frame, WM_CLOSE, 0, 0);
        return true;
    }
    OpenHelpFile* f = session.find(request.file);
    if (!f) {
        std::string error;
        auto loaded = load(request.file, error);
        if (!loaded) {
            messages.push_back(error);
            return false;
        }
        f = &session.open(request.file, std::move(loaded));
    }
    session.add_asker(*f, asker);
    const std::string name = f->name;
    if (request.command == HELP_SETINDEX) {
        f->contents_number = request.data;
        return true;
    }
    const bool switched = help::compare_without_case(current_file, name) != 0;
    if (switched && current_topic)
        back.push_back(Place{current_file, current_topic->context, current_topic->title});
    current_file = name;
    f = file();
    switch (request.command) {
        case HELP_CONTEXT:
            if (const help::Topic* t = f->file->topic_by_number(request.data)) {
                go(frame, t, !switched);
            } else {
                go(frame, &f->contents(), !switched);
                messages.push_back("The topic number " + std::to_string(request.data) +
                                   " does not exist in " + base_name(name) +
                                   "; the contents are shown instead.");
            }
            break;
        case HELP_KEY: {
            const help::KeywordEntry* k = f->file->keyword(request.key);
            const help::Topic* t =
                k && !k->topics.empty() ? f->file->topic(k->topics.front()) : nullptr;
            go(frame, t ? t : &f->contents(), !switched);
            if (!t)
                messages.push_back("The keyword \"" + request.key + "\" is not in the index of " +
                                   base_name(name) + "; the contents are shown instead.");
            break;
        }
        case HELP_PARTIALKEY:
            // The contents are shown only when nothing from this file is on screen. The search
            // itself is left pending until the asker has been answered.
            if (!current_topic || switched) go(frame, &f->contents(), !switched);
            pending_search = request.key;
            search_pending = true;
            break;
        default:  // HELP_INDEX (HELP_CONTENTS), HELP_HELPONHELP
            go(frame, &f->contents(), !switched);
            break;
    }
    return true;
}

}  // namespace winhelp
