// The Database Administrator. For now it offers its batch mode and the
// management of its users; the windowed server comes on top of the same core.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "core/answer.h"
#include "core/settings.h"
#include "core/user_store.h"

namespace {

const char* const kUsage =
    "Database Administrator\n"
    "usage: dba /exec REQUEST RESPONSE   answer a request file with a response file\n"
    "       dba /adduser NAME            add a user (or set a new password); the\n"
    "                                    password is read from standard input\n"
    "       dba /deluser NAME            remove a user\n";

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

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (is_switch(command, "exec") && argc == 4) {
        dba::AnswerOptions options;
        options.settings = dba::read_settings();
        options.users_path = dba::users_file_path();
        dba::AnswerOutcome outcome = dba::answer_request(argv[2], argv[3], options);
        if (!outcome.written) {
            std::fprintf(stderr, "dba: no response written: %s\n", outcome.error.c_str());
            return 1;
        }
        return 0;
    }
    if ((is_switch(command, "adduser") || is_switch(command, "deluser")) && argc == 3) {
        dba::UserStore users(dba::users_file_path());
        std::string name = argv[2];
        std::string why;
        if (is_switch(command, "deluser")) {
            why = users.remove(name);
        } else if (std::string password; read_password(password)) {
            why = users.add(name, password);
        } else {
            why = "no password on standard input";
        }
        if (!why.empty()) {
            std::fprintf(stderr, "dba: %s\n", why.c_str());
            return 1;
        }
        return 0;
    }
    if (is_switch(command, "exec") || is_switch(command, "adduser") ||
        is_switch(command, "deluser")) {
        std::fputs(kUsage, stderr);  // a known command with the wrong arguments
        return 2;
    }
    std::fputs(kUsage, stdout);
    return 0;
}
