/*
 * Fills LaunchParameters from argv and the starter's three environment variables, then unsets
 * those variables. A command line taken from the variable wins over the joined arguments.
 */
#include "platform/desktop/launch_parameters.h"

#include <cstdlib>

#include "platform/desktop/program_starter.h"

namespace desktop {

LaunchParameters LaunchParameters::take(int argc, char** argv) {
    LaunchParameters p;
    for (int i = 1; i < argc; ++i)
        p.arguments.emplace_back(argv[i]);
    if (const char* text = std::getenv(ProgramStarter::kCommandLineVariable)) {
        p.command_line = text;
        p.from_starter = true;
    } else {
        // For argv {prog, "a b", c}, this gives "a b c".
        for (int i = 1; i < argc; ++i) {
            if (i > 1) p.command_line += ' ';
            p.command_line += argv[i];
        }
    }
    if (const char* show = std::getenv(ProgramStarter::kShowVariable)) {
        char* end = nullptr;
        long value = std::strtol(show, &end, 10);
        // The value is kept only when some digits were parsed and it lies in 0..65535.
        if (end != show && value >= 0 && value <= 0xFFFF) p.show = static_cast<int>(value);
    }
    if (const char* instance = std::getenv(ProgramStarter::kInstanceVariable)) {
        long value = std::strtol(instance, nullptr, 10);
        // 0, negative values and values from 65535 up leave no reserved instance.
        if (value > 0 && value < 0xFFFF) p.reserved_instance = static_cast<std::uint16_t>(value);
    }
    ::unsetenv(ProgramStarter::kCommandLineVariable);
    ::unsetenv(ProgramStarter::kShowVariable);
    ::unsetenv(ProgramStarter::kInstanceVariable);
    return p;
}

}  // namespace desktop
