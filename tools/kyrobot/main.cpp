// kyrobot: drives the programs of a desktop from outside (see robot_command.h).
//   kyrobot [--desktop NAME] COMMAND ARGS...
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/desktop/client.h"
#include "platform/desktop/robot_command.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = desktop::Client::options_from_environment();
    if (args.size() >= 2 && args[0] == "--desktop") {
        options.desktop_name = args[1];
        ::setenv("KY_DESKTOP", args[1].c_str(), 1);  // for the programs it starts
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args[0] == "--help") {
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
    // A desktop without programs has nothing to drive, unless a program is to start.
    options.start_server = args[0] == "exec";
    desktop::Client client(options);
    return desktop::RobotCommand::run(args, client, std::cout, std::cerr);
}
