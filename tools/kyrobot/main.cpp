// kyrobot: drives the programs of a desktop from outside (see robot_command.h).
//   kyrobot [--desktop NAME] COMMAND ARGS...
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
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args[0] == "--help") {
        std::cout << "usage: kyrobot [--desktop NAME] COMMAND ARGS...\n"
                     "  list | find CLASS [TITLE] | text WINDOW | register NAME\n"
                     "  post|send WINDOW MESSAGE [WPARAM [LPARAM]]\n"
                     "  robot WINDOW REQUEST... | type|key|click|dblclick|idle|state|screenshot "
                     "WINDOW ARGS...\n"
                     "WINDOW: handle, @CLASS or @CLASS/TITLE; parameters: numbers, windows,\n"
                     "atom:TEXT, or LOW,HIGH for two words.\n";
        return args.empty() ? 2 : 0;
    }
    options.start_server = false;  // a desktop without programs has nothing to drive
    desktop::Client client(options);
    return desktop::RobotCommand::run(args, client, std::cout, std::cerr);
}
