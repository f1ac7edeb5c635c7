#pragma once
#include <string>
#include <vector>

namespace dba_app {

// Takes the program's arguments (without its name); answers whether they ask
// for a command that runs without a desktop: /exec, /adduser, /deluser,
// /setup-demo (or one of them with the wrong arguments).
bool is_batch_command(const std::vector<std::string>& args);

// Takes arguments for which is_batch_command() holds; carries the command
// out and answers the process's exit code (0 done, 1 failed, 2 wrong usage).
//   /exec REQUEST RESPONSE  answers a request file with a response file
//   /adduser NAME           adds a user; the password comes from standard input
//   /deluser NAME           removes a user
//   /setup-demo             on first use: a user "demo" with a random password,
//                           written with AutoStart=1 and OpenNew=1 into
//                           [TamorKy] of WIN.INI; later uses change nothing
int run_batch_command(const std::vector<std::string>& args);

// The text printed for "dba /?" and for a command with wrong arguments.
extern const char* const kUsage;

}  // namespace dba_app
