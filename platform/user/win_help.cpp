// WinHelp: hands a request to the help viewer program, starting it when none
// runs on the desktop. The conversation is described in kyx/help_engine.h.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "kyx/dos_paths.h"
#include "kyx/help_engine.h"
#include "platform/kernel/profile/windows_directory.h"
#include "windows.h"

namespace {

constexpr int kMaxDosName = 512;

bool is_bare_name(const std::string& name) {
    return name.find_first_of("\\/:") == std::string::npos;
}

// The full DOS name of the existing file `dos` names (completed against the
// current drive and folder); nothing for a folder or a missing file.
std::optional<std::string> existing_file(const std::string& dos) {
    char host[MAX_HOST_PATH];
    BYTE attributes = 0;
    if (!DosNameToHostPath(dos.c_str(), host, sizeof host, &attributes)) return std::nullopt;
    if (attributes & FA_DIREC) return std::nullopt;
    char full[kMaxDosName];
    if (!HostPathToDosName(host, full, sizeof full)) return std::nullopt;
    return std::string(full);
}

// The file `name` in the host folder `folder`, without regard to case.
std::optional<std::string> file_in_folder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return std::nullopt;
    char dos[kMaxDosName];
    if (!HostPathToDosName(folder.c_str(), dos, sizeof dos)) return std::nullopt;
    std::string path = dos;
    if (path.empty() || path.back() != '\\') path += '\\';
    return existing_file(path + name);
}

std::string program_folder() {
    char exe[MAX_HOST_PATH];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    std::string path(exe, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// The help file as the viewer gets it: a bare name found beside the asking
// program or in the Windows directory becomes a full DOS name; a bare name
// found in neither stays bare (the viewer looks beside itself); any other
// name is completed when it exists and passed on as written when not, so
// that the viewer reports it.
std::string resolve_help_file(const std::string& name) {
    if (is_bare_name(name)) {
        if (auto beside = file_in_folder(program_folder(), name)) return *beside;
        if (auto windir = file_in_folder(kernel::windows_directory(), name)) return *windir;
        return name;
    }
    return existing_file(name).value_or(name);
}

HWND find_viewer() {
    return FindWindow(HELP_VIEWER_CLASS, nullptr);
}

// Starts the viewer and waits (bounded) for its window.
HWND start_viewer() {
    if (WinExec(HELP_VIEWER_PROGRAM, SW_SHOWNORMAL) < 32) return 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(HELP_VIEWER_START_MS);
    while (std::chrono::steady_clock::now() < deadline) {
        if (HWND viewer = find_viewer()) return viewer;
        MSG msg;
        PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);  // serves what other programs send meanwhile
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

}  // namespace

BOOL WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, LPARAM dwData) {
    if (lpszHelpFile == nullptr || *lpszHelpFile == '\0') return FALSE;
    std::string file = fuCommand == HELP_HELPONHELP ? std::string(HELP_ON_HELP_FILE)
                                                    : resolve_help_file(lpszHelpFile);
    if (fuCommand == HELP_HELPONHELP) file = resolve_help_file(file);
    std::string key;
    DWORD data = static_cast<DWORD>(dwData);
    if (fuCommand == HELP_KEY || fuCommand == HELP_PARTIALKEY) {
        const char* text = reinterpret_cast<const char*>(dwData);
        key = text ? text : "";
        data = 0;
    }
    if (file.find('\t') != std::string::npos || key.find_first_of("\t\r\n") != std::string::npos)
        return FALSE;

    HWND viewer = find_viewer();
    if (!viewer) {
        if (fuCommand == HELP_QUIT) return TRUE;  // nothing to end
        viewer = start_viewer();
        if (!viewer) return FALSE;
    }
    char head[32];
    std::snprintf(head, sizeof head, "%04X %08X\t", fuCommand & 0xFFFF,
                  static_cast<unsigned>(data));
    const std::string request = head + file + "\t" + key;
    const ATOM atom = GlobalAddAtom(request.c_str());
    if (atom == 0) return FALSE;  // too long for an atom
    const UINT message = RegisterWindowMessage(HELP_REQUEST_MESSAGE);
    if (message == 0) {
        GlobalDeleteAtom(atom);
        return FALSE;
    }
    // The atom passes to the viewer with the message; the viewer deletes it.
    return SendMessage(viewer, message, static_cast<WPARAM>(hwnd), static_cast<LPARAM>(atom)) != 0
               ? TRUE
               : FALSE;
}
