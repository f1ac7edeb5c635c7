/*
 * Runs the viewer's modal dialogs (keyword Search, History, Open and Bookmark) and keeps the
 * Bookmark menu up to date. Dialog state lives in file-level globals that are filled before
 * DialogBox and read by the dialog procedures. Bookmarks live in a private profile file, with one
 * section per help file's base name and keys Bookmark1, Bookmark2 and so on, each holding
 * "context,name". A choice first ends its dialog, then moves the viewer through go_context or
 * go_place.
 */
#include "viewer_dialogs.h"

#include <vector>

#include "kyx/help_engine.h"
#include "viewer.h"
#include "winhelp_ids.h"

namespace winhelp {

namespace {

// One profile file serves every help file; the sections keep their bookmarks apart.
constexpr char kBookmarkFile[] = "WINHELP.BMK";

// Gives the instance handle of the frame, which is used to load the dialog templates.
HINSTANCE instance_of(HWND hwnd) {
    return GetWindowWord(hwnd, GWW_HINSTANCE);
}

// The Search dialog's state while it is open.
struct Search {
    HWND frame = 0;
    std::string prefix;
    // Runs parallel to the Topics list box: item i is topics[i]. Topics the file lacks are left
    // out of both.
    std::vector<std::string> topics;  // contexts of the listed topics
} g_search;

// The Open and Bookmark dialogs share one procedure: a name and OK.
struct NameDialog {
    std::string initial;
    // result stays empty unless OK was pressed.
    std::string result;
} g_name;

const help::HelpFile* current_file() {
    OpenHelpFile* f = Viewer::get().file();
    return f ? f->file.get() : nullptr;
}

std::string item_text(HWND list, int index) {
    char text[256] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// Lists the titles of the selected keyword's topics and selects the first. The list and
// g_search.topics are cleared together, so they never disagree, and both stay empty when there is
// no file or no selection.
void show_topics(HWND hdlg) {
    const help::HelpFile* file = current_file();
    HWND keywords = GetDlgItem(hdlg, IDD_SEARCH_KEYWORDS);
    HWND topics = GetDlgItem(hdlg, IDD_SEARCH_TOPICS);
    SendMessage(topics, LB_RESETCONTENT, 0, 0);
    g_search.topics.clear();
    const int selected = static_cast<int>(SendMessage(keywords, LB_GETCURSEL, 0, 0));
    if (!file || selected < 0) return;
    const help::KeywordEntry* entry = file->keyword(item_text(keywords, selected));
    if (!entry) return;
    for (const std::string& context : entry->topics) {
        const help::Topic* t = file->topic(context);
        if (!t) continue;
        g_search.topics.push_back(context);
        SendMessage(topics, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t->title.c_str()));
    }
    SendMessage(topics, LB_SETCURSEL, 0, 0);
}

// Selects and scrolls to the keyword at the position keyword_position gives for the typed text. A
// position past the last keyword changes nothing.
void follow_prefix(HWND hdlg) {
    const help::HelpFile* file = current_file();
    if (!file) return;
    char text[256] = {};
    GetDlgItemText(hdlg, IDD_SEARCH_KEY, text, sizeof text);
    const std::size_t at = file->keyword_position(text);
    HWND keywords = GetDlgItem(hdlg, IDD_SEARCH_KEYWORDS);
    if (at < file->keywords().size()) {
        SendMessage(keywords, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
        SendMessage(keywords, LB_SETTOPINDEX, static_cast<WPARAM>(at), 0);
    }
}

// If the Topics list was never filled, the selected keyword's topics are listed first, so OK works
// straight after choosing a keyword. The context is copied before EndDialog, and only then does
// the viewer move.
void go_to(HWND hdlg) {
    if (g_search.topics.empty()) show_topics(hdlg);
    const int selected =
        static_cast<int>(SendDlgItemMessage(hdlg, IDD_SEARCH_TOPICS, LB_GETCURSEL, 0, 0));
    if (selected < 0 || selected >= static_cast<int>(g_search.topics.size())) return;
    const std::string context = g_search.topics[static_cast<std::size_t>(selected)];
    EndDialog(hdlg, TRUE);
    Viewer::get().go_context(g_search.frame, context);
}

std::string bookmark_section() {
    OpenHelpFile* f = Viewer::get().file();
    if (!f) return {};
    // The section is the name after the last backslash or colon. When there is neither, npos plus
    // one gives 0 and the whole name is used.
    return f->name.substr(f->name.find_last_of("\\:") + 1);
}

struct Bookmark {
    std::string name, context;
};

// Reads from Bookmark1 upward and stops at the first value without a comma, which includes a
// missing key, so the numbers must stay contiguous.
std::vector<Bookmark> bookmarks() {
    std::vector<Bookmark> out;
    const std::string section = bookmark_section();
    if (section.empty()) return out;
    for (int i = 1; i <= kMaxBookmarks; ++i) {
        char value[300] = {};
        const std::string key = "Bookmark" + std::to_string(i);
        GetPrivateProfileString(section.c_str(), key.c_str(), "", value, sizeof value,
                                kBookmarkFile);
        const std::string text = value;
        const auto comma = text.find(',');
        if (comma == std::string::npos) break;
        // Stored as context,name. Only the first comma splits the value, so the name itself may
        // contain commas.
        out.push_back(Bookmark{text.substr(comma + 1), text.substr(0, comma)});
    }
    return out;
}

}  // namespace

// Shows no dialog without a current file. The global is reset so topics from an earlier search are
// not reused.
void run_search_dialog(HWND frame, const std::string& prefix) {
    if (!current_file()) return;
    g_search = Search{frame, prefix, {}};
    DialogBox(instance_of(frame), "HelpSearchDlg", frame,
              reinterpret_cast<DLGPROC>(&HELPSEARCHDLGPROC));
}

void run_history_dialog(HWND frame) {
    DialogBox(instance_of(frame), "HelpHistoryDlg", frame,
              reinterpret_cast<DLGPROC>(&HELPHISTORYDLGPROC));
}

// Opens only a non-empty name confirmed with OK. A failure is shown with the reason load gave.
void run_open_dialog(HWND frame) {
    g_name = NameDialog{};
    if (DialogBox(instance_of(frame), "HelpOpenDlg", frame,
                  reinterpret_cast<DLGPROC>(&HELPNAMEDLGPROC)) != IDOK ||
        g_name.result.empty())
        return;
    std::string error;
    if (!Viewer::get().open_by_user(frame, g_name.result, error))
        MessageBox(frame, error.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
}

// Needs a shown topic and offers its title as the default name. A new bookmark takes the number
// after those read, so with three existing ones it is written as Bookmark4.
void run_bookmark_dialog(HWND frame) {
    Viewer& v = Viewer::get();
    if (!v.current_topic) return;
    g_name = NameDialog{v.current_topic->title, {}};
    if (DialogBox(instance_of(frame), "HelpBookmarkDlg", frame,
                  reinterpret_cast<DLGPROC>(&HELPNAMEDLGPROC)) != IDOK ||
        g_name.result.empty())
        return;
    std::vector<Bookmark> list = bookmarks();
    if (static_cast<int>(list.size()) >= kMaxBookmarks) {
        MessageBox(frame, "There is no room for another bookmark in this help file.", "Help",
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::string key = "Bookmark" + std::to_string(list.size() + 1);
    const std::string value = v.current_topic->context + "," + g_name.result;
    if (!WritePrivateProfileString(bookmark_section().c_str(), key.c_str(), value.c_str(),
                                   kBookmarkFile))
        MessageBox(frame, "The bookmark cannot be kept.", "Help", MB_OK | MB_ICONEXCLAMATION);
    refresh_bookmark_menu(frame);
}

// The index counts from 0, in the order the bookmarks are read from the profile.
void go_bookmark(HWND frame, int index) {
    std::vector<Bookmark> list = bookmarks();
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    Viewer::get().go_context(frame, list[static_cast<std::size_t>(index)].context);
}

// Keeps the first item of the third menu and rebuilds everything after it. With any bookmarks it
// adds a separator, then one item per bookmark with commands from IDM_BOOKMARKFIRST and mnemonics
// numbered from 1.
void refresh_bookmark_menu(HWND frame) {
    HMENU menu = GetSubMenu(GetMenu(frame), 2);
    if (!menu) return;
    while (GetMenuItemCount(menu) > 1)
        DeleteMenu(menu, 1, MF_BYPOSITION);
    std::vector<Bookmark> list = bookmarks();
    if (!list.empty()) AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string text = "&" + std::to_string(i + 1) + " " + list[i].name;
        AppendMenu(menu, MF_STRING, IDM_BOOKMARKFIRST + static_cast<UINT>(i), text.c_str());
    }
}

void open_help_on_help(HWND frame) {
    Viewer& v = Viewer::get();
    HelpRequest request;
    request.command = HELP_INDEX;
    request.file = HELP_ON_HELP_FILE;
    // The frame acts as its own asker for this request.
    if (!v.handle(frame, frame, request)) PostMessage(frame, WM_USER + 20, 0, 0);
}

}  // namespace winhelp

using namespace winhelp;

BOOL CALLBACK HELPSEARCHDLGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The control's notification code is read from the high word of lParam.
    const WORD code = HIWORD(static_cast<DWORD>(lParam));  // a control's notification
    switch (msg) {
        // Fills the keyword list from the current file, puts the requested prefix in the edit box
        // and moves the selection to it.
        case WM_INITDIALOG: {
            const help::HelpFile* file = current_file();
            HWND keywords = GetDlgItem(hdlg, IDD_SEARCH_KEYWORDS);
            if (file) {
                for (const help::KeywordEntry& k : file->keywords())
                    SendMessage(keywords, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(k.keyword.c_str()));
            }
            SetDlgItemText(hdlg, IDD_SEARCH_KEY, g_search.prefix.c_str());
            follow_prefix(hdlg);
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDD_SEARCH_KEY:
                    if (code == EN_CHANGE) follow_prefix(hdlg);
                    return TRUE;
                case IDD_SEARCH_KEYWORDS:
                    if (code == LBN_DBLCLK) show_topics(hdlg);
                    return TRUE;
                case IDD_SEARCH_SHOW:
                    show_topics(hdlg);
                    return TRUE;
                case IDD_SEARCH_TOPICS:
                    if (code == LBN_DBLCLK) go_to(hdlg);
                    return TRUE;
                case IDD_SEARCH_GOTO:
                case IDOK:
                    go_to(hdlg);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(hdlg, FALSE);
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

BOOL CALLBACK HELPHISTORYDLGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    const WORD code = HIWORD(static_cast<DWORD>(lParam));
    Viewer& v = Viewer::get();
    switch (msg) {
        case WM_INITDIALOG:
            for (const Place& p : v.history)
                SendDlgItemMessage(hdlg, IDD_HISTORY_LIST, LB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(p.title.c_str()));
            // Preselects the second entry, the place before the current one, because the first is
            // the topic shown now; with one entry or none, the first.
            SendDlgItemMessage(hdlg, IDD_HISTORY_LIST, LB_SETCURSEL, v.history.size() > 1 ? 1 : 0,
                               0);
            return TRUE;
        case WM_COMMAND: {
            const WORD id = LOWORD(wParam);
            if (id == IDCANCEL) {
                EndDialog(hdlg, FALSE);
                return TRUE;
            }
            if (id == IDOK || (id == IDD_HISTORY_LIST && code == LBN_DBLCLK)) {
                const int at = static_cast<int>(
                    SendDlgItemMessage(hdlg, IDD_HISTORY_LIST, LB_GETCURSEL, 0, 0));
                // The place is copied before moving because go_place changes history. The dialog
                // is ended first, so the topic changes after it is gone.
                EndDialog(hdlg, TRUE);
                if (at >= 0 && at < static_cast<int>(v.history.size())) {
                    const Place place = v.history[static_cast<std::size_t>(at)];
                    // The frame is the dialog's parent, or its owner when it has no parent.
                    v.go_place(GetParent(hdlg) ? GetParent(hdlg) : GetWindow(hdlg, GW_OWNER),
                               place);
                }
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

BOOL CALLBACK HELPNAMEDLGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            // One procedure serves both dialogs: the Bookmark template has an IDD_BOOKMARK_NAME
            // control, otherwise the Open name field is used.
            SetDlgItemText(hdlg,
                           GetDlgItem(hdlg, IDD_BOOKMARK_NAME) ? IDD_BOOKMARK_NAME : IDD_OPEN_NAME,
                           g_name.initial.c_str());
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                char text[256] = {};
                GetDlgItemText(
                    hdlg, GetDlgItem(hdlg, IDD_BOOKMARK_NAME) ? IDD_BOOKMARK_NAME : IDD_OPEN_NAME,
                    text, sizeof text);
                g_name.result = text;
                EndDialog(hdlg, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(hdlg, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}
