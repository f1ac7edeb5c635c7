// kyrobot: drives the programs of a desktop from outside (see kyx/robot.h).
//   kyrobot [--desktop NAME] COMMAND ARGS...
//   kyrobot [--desktop NAME] script        (commands from the standard input)
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "kyx/robot.h"

int main(int argc, char** argv) {
    // argv without the program name; the leading --desktop pair is erased from it, leaving the
    // command and its arguments.
    std::vector<const char*> args(argv + 1, argv + argc);
    const char* desktop = nullptr;
    // --desktop is recognised only as the first argument, and only when a name follows it.
    if (args.size() >= 2 && std::string(args[0]) == "--desktop") {
        desktop = args[1];
        ::setenv("KY_DESKTOP", desktop, 1);  // for the programs it starts
        args.erase(args.begin(), args.begin() + 2);
    }
    // No command at all is an error, with status 2; an explicit --help prints the same text but
    // exits 0.
    if (args.empty() || std::string(args[0]) == "--help") {
        std::cout
            << "usage: kyrobot [--desktop NAME] COMMAND ARGS...\n"
               "       kyrobot [--desktop NAME] script\n"
               "  list | find|wait CLASS [TITLE] | gone WINDOW | text WINDOW | register NAME\n"
               "  exec COMMAND-LINE [SHOW]\n"
               "  post|send WINDOW MESSAGE [WPARAM [LPARAM]]\n"
               "  children WINDOW | control WINDOW TEXT | robot WINDOW REQUEST...\n"
               "  rect|scroll|placement WINDOW\n"
               "  type|key|click|dblclick|idle|state|screenshot WINDOW ARGS...\n"
               "type: the text (Windows-1252) as given, each line break as Enter, tabs as\n"
               "Tab; a text with another control character is refused. state of an open\n"
               "menu: one line per item, \"item grayed=G disabled=D checked=C TEXT\".\n"
               "WINDOW: handle, @CLASS or @CLASS/TITLE; parameters: numbers, windows,\n"
               "atom:TEXT, or LOW,HIGH for two words.\n"
               "script: commands from the standard input, one a line with the same words\n"
               "(\"...\" or '...' group words; \\n \\t \\\" \\\\ inside \"...\"), over one\n"
               "connection; after each command's output a line \"ok MICROSECONDS\" or\n"
               "\"failed MICROSECONDS\" with the time it took.\n";
        return args.empty() ? 2 : 0;
    }
    // "script" on its own selects script mode; with any further words it is passed on as an
    // ordinary command. desktop stays null when no --desktop was given.
    if (args.size() == 1 && std::string(args[0]) == "script") return RobotScript(desktop);
    return RobotCommand(desktop, static_cast<int>(args.size()), args.data());
}
