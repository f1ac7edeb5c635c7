// The robot's commands for the robot tool (kyx/robot.h).
#include <iostream>
#include <string>
#include <vector>

#include "kyx/robot.h"
#include "platform/desktop/client.h"
#include "platform/desktop/robot_command.h"
#include "platform/desktop/robot_script.h"

int RobotCommand(LPCSTR lpszDesktop, int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    auto options = desktop::Client::options_from_environment();
    if (lpszDesktop != nullptr) options.desktop_name = lpszDesktop;
    // A desktop without programs has nothing to drive, unless a program is to start.
    options.start_server = !args.empty() && args[0] == "exec";
    desktop::Client client(options);
    return desktop::RobotCommand::run(args, client, std::cout, std::cerr);
}

int RobotScript(LPCSTR lpszDesktop) {
    auto options = desktop::Client::options_from_environment();
    if (lpszDesktop != nullptr) options.desktop_name = lpszDesktop;
    return desktop::RobotScript::run(options, std::cin, std::cout, std::cerr);
}
