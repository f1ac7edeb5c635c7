#include "batch_commands.h"

#include <sodium.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "core/answer.h"
#include "core/settings.h"
#include "core/user_store.h"
#include "windows.h"

namespace dba_app {

const char* const kUsage =
    "Database Administrator\n"
    "usage: dba [/s+]                    serve queries on the desktop (/s+: at once,\n"
    "                                    as an icon, without taking the activation)\n"
    "       dba /exec REQUEST RESPONSE   answer a request file with a response file\n"
    "       dba /adduser NAME            add a user (or set a new password); the\n"
    "                                    password is read from standard input\n"
    "       dba /deluser NAME            remove a user\n"
    "       dba /setup-demo              first run: add the user \"demo\" with a random\n"
    "                                    password and log KY on with it (WIN.INI)\n";

namespace {

// Takes an argument and a switch name; answers whether the argument is that
// switch ("/name" or "-name", any case).
bool is_switch(const std::string& arg, const std::string& name) {
    if (arg.size() != name.size() + 1 || (arg[0] != '/' && arg[0] != '-')) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(arg[i + 1])) != name[i]) return false;
    }
    return true;
}

// Reads one line from standard input without echoing it when it comes from a
// terminal; answers true and the line without its line end in password, or
// false when the input ends before a line.
bool read_password(std::string& password) {
    termios saved{};
    bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        std::fputs("Password: ", stderr);
    }
    bool got = static_cast<bool>(std::getline(std::cin, password));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return got;
}

// Answers a new random password of 16 letters and digits (about 95 bits).
std::string random_password() {
    static const char kAlphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password;
    for (int i = 0; i < 16; ++i)
        password.push_back(kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)]);
    return password;
}

// The demo login of a first run. A login that an earlier run left without its
// password (UserName "demo" alone) is made anew. Answers the exit code.
int setup_demo() {
    char name[65] = "";
    char known_password[65] = "";
    GetProfileString("TamorKy", "UserName", "", name, sizeof name);
    GetProfileString("TamorKy", "UserPassword", "", known_password, sizeof known_password);
    const bool half_written = std::string(name) == "demo" && known_password[0] == '\0';
    if (name[0] != '\0' && !half_written) {
        std::printf("dba: KY already logs on as '%s'; nothing changed\n", name);
        return 0;
    }
    if (sodium_init() < 0) {
        std::fputs("dba: the password library cannot start\n", stderr);
        return 1;
    }
    // A first run may find no Windows directory yet: it is made private.
    std::error_code ec;
    std::filesystem::path windir = dba::windows_directory();
    if (!std::filesystem::exists(windir, ec) && std::filesystem::create_directories(windir, ec))
        std::filesystem::permissions(windir, std::filesystem::perms::owner_all, ec);
    // WIN.INI is to hold a password: only its owner may read it, from before
    // the password is in it (a new WIN.INI is made so). A file the user may
    // not write is left as it is, and the write below reports it.
    std::string ini = dba::windows_directory() + "/WIN.INI";
    struct stat info {};
    if (::stat(ini.c_str(), &info) == 0 && (info.st_mode & 077) != 0 &&
        (info.st_mode & 0222) != 0 && ::access(ini.c_str(), W_OK) == 0) {
        ::chmod(ini.c_str(), info.st_mode & 0700);
    }
    std::string password = random_password();
    std::string why = dba::UserStore(dba::users_file_path()).add("demo", password);
    if (!why.empty()) {
        std::fprintf(stderr, "dba: %s\n", why.c_str());
        return 1;
    }
    // All four keys in one rewrite: a login is whole or absent.
    std::string entries = "UserName=demo";
    entries += '\0';
    entries += "UserPassword=" + password;
    entries += '\0';
    entries += "AutoStart=1";
    entries += '\0';
    entries += "OpenNew=1";
    entries += '\0';
    if (!WriteProfileEntries("TamorKy", entries.c_str())) {
        std::fprintf(stderr, "dba: cannot write %s: %s\n", ini.c_str(),
                     std::strerror(GetFileErrno()));
        return 1;
    }
    std::printf("dba: added the user 'demo'; KY logs on with it ([TamorKy] in %s)\n", ini.c_str());
    return 0;
}

}  // namespace

bool is_batch_command(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    for (const char* name : {"exec", "adduser", "deluser", "setup-demo", "?", "help"}) {
        if (is_switch(args[0], name)) return true;
    }
    return false;
}

int run_batch_command(const std::vector<std::string>& args) {
    const std::string& command = args.at(0);
    if (is_switch(command, "exec") && args.size() == 3) {
        dba::AnswerOptions options;
        options.settings = dba::read_settings();
        options.users_path = dba::users_file_path();
        dba::AnswerOutcome outcome = dba::answer_request(args[1], args[2], options);
        if (!outcome.written) {
            std::fprintf(stderr, "dba: no response written: %s\n", outcome.error.c_str());
            return 1;
        }
        return 0;
    }
    if ((is_switch(command, "adduser") || is_switch(command, "deluser")) && args.size() == 2) {
        dba::UserStore users(dba::users_file_path());
        std::string why;
        if (is_switch(command, "deluser")) {
            why = users.remove(args[1]);
        } else if (std::string password; read_password(password)) {
            why = users.add(args[1], password);
        } else {
            why = "no password on standard input";
        }
        if (!why.empty()) {
            std::fprintf(stderr, "dba: %s\n", why.c_str());
            return 1;
        }
        return 0;
    }
    if (is_switch(command, "setup-demo") && args.size() == 1) return setup_demo();
    if (is_switch(command, "?") || is_switch(command, "help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::fputs(kUsage, stderr);  // a known command with the wrong arguments
    return 2;
}

}  // namespace dba_app
