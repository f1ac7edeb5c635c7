// The viewer's state: the open help files and their askers, the file and
// topic shown, Back and History, and what is done on a request of WinHelp.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "help_request.h"
#include "help_session.h"
#include "windows.h"

namespace winhelp {

struct Place {
    std::string file;     // name in the session
    std::string context;  // topic
    std::string title;
};

class Viewer {
public:
    HelpSession session;
    std::string current_file;
    const help::Topic* current_topic = nullptr;
    std::vector<Place> back;
    std::deque<Place> history;         // most recent first
    std::deque<std::string> messages;  // to tell the user once the asker has its answer
    std::string pending_search;        // HELP_PARTIALKEY's prefix, searched once answered
    bool search_pending = false;
    bool end_when_told = false;  // a request found nothing to open: end once the user was told

    static Viewer& get();

    // Carries out a request from `asker`; answers whether it was accepted.
    bool handle(HWND frame, HWND asker, const HelpRequest& request);
    // Opens a help file by the name a request gives; a reason on failure.
    std::shared_ptr<const help::HelpFile> load(const std::string& name, std::string& error);

    // Opens a file the person named (File Open, the command line) and shows
    // its contents; it stays open until the viewer is closed.
    bool open_by_user(HWND frame, const std::string& name, std::string& error);

    OpenHelpFile* file();
    // Shows a topic of the current file, remembering where the viewer was.
    void go(HWND frame, const help::Topic* topic, bool remember = true);
    void go_contents(HWND frame);
    // Follows a context name of the current file; the contents with a message when unknown.
    void go_context(HWND frame, const std::string& context);
    void go_back(HWND frame);
    void go_place(HWND frame, const Place& place);
    // Switches to another open file after the shown one was closed; false when none is left.
    bool show_remaining(HWND frame);
};

// Set by the frame: its topic area and the refresh of its caption and buttons.
HWND topic_area(HWND frame);
void refresh_frame(HWND frame);

}  // namespace winhelp
