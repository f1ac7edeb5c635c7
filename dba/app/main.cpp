// The Database Administrator. Its batch commands (answering a request file,
// managing users, the demo login) run without a desktop; anything else starts
// it as a program of the desktop, whose entry point serves KY's queries.
#include <string>
#include <vector>

#include "batch_commands.h"
#include "platform/desktop/program_start.h"
#include "windows.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (dba_app::is_batch_command(args)) return dba_app::run_batch_command(args);
    return desktop::ProgramStart::run(argc, argv, &WinMain);
}
