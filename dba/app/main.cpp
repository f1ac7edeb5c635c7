// The Database Administrator. Its batch commands (answering a request file,
// managing users, the demo login) run without a desktop; anything else starts
// it as a program of the desktop, whose entry point serves KY's queries.
#include <csignal>
#include <string>
#include <vector>

#include "batch_commands.h"
#include "kyx/program_start.h"
#include "windows.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // A file-size limit fails a write with EFBIG (reported) instead of killing.
    ::signal(SIGXFSZ, SIG_IGN);
    if (dba_app::is_batch_command(args)) return dba_app::run_batch_command(args);
    return StartProgram(argc, argv, &WinMain);
}
