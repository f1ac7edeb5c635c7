// kyrobot: drives the programs of a desktop from outside (see kyx/robot.h).
//   kyrobot [--desktop NAME] COMMAND ARGS...
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "kyx/robot.h"

int main(int argc, char** argv) {
    std::vector<const char*> args(argv + 1, argv + argc);
    const char* desktop = nullptr;
    if (args.size() >= 2 && std::string(args[0]) == "--desktop") {
        desktop = args[1];
        ::setenv("KY_DESKTOP", desktop, 1);  // for the programs it starts
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || std::string(args[0]) == "--help") {
        std::cout
            << "usage: kyrobot [--desktop NAME] COMMAND ARGS...\n"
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
               "atom:TEXT, or LOW,HIGH for two words.\n";
        return args.empty() ? 2 : 0;
    }
    return RobotCommand(desktop, static_cast<int>(args.size()), args.data());
}
