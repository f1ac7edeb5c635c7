// The control program's entry: "control /default-printer" (no desktop) sets a
// default printer when WIN.INI names none; anything else starts the program.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "default_printer.h"
#include "kyx/program_start.h"
#include "print_queues.h"
#include "windows.h"

// Declared here so that StartProgram below can be handed the program's own WinMain when the switch
// is absent.
int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace {

// The first character must be '/' or '-' and the rest is compared without regard to case, so
// "/DEFAULT-PRINTER" and "-default-printer" both match; an empty argument fails because its first
// character is the terminator.
bool is_switch(const char* arg, const char* name) {
    return (arg[0] == '/' || arg[0] == '-') && lstrcmpi(arg + 1, name) == 0;
}

// The system's default print queue, else the PDF driver writing to a file it
// asks for.
int set_first_printer(const char* program) {
    control::Printer printer;
    // A usable device= entry ends the run with exit code 0, so repeated runs never overwrite a
    // default already chosen.
    if (control::ReadDefaultPrinter(printer)) {
        std::printf("control: the default printer is '%s'; nothing changed\n",
                    printer.title().c_str());
        return 0;
    }
    const std::string queue = control::ListPrintQueues().default_name;
    const std::filesystem::path folder = std::filesystem::path(program).parent_path();
    std::error_code ec;
    // A queue name with a comma is refused because device= is split at its first comma. Any
    // filesystem error counts as the driver being absent.
    if (!queue.empty() && queue.find(',') == std::string::npos &&
        std::filesystem::exists(folder / "CUPS.DRV", ec)) {
        printer = {queue, control::kQueueDriver, control::kQueuePort};
    } else if (std::filesystem::exists(folder / "PDF.DRV", ec)) {
        // PDF is the fallback, with its output going to a file port.
        printer = {"PDF", "PDF", control::kFilePort};
    } else {
        std::fputs("control: no printer driver is installed; no default printer set\n", stderr);
        return 1;
    }
    if (!control::WriteDefaultPrinter(printer)) {
        std::fputs("control: WIN.INI could not be written\n", stderr);
        return 1;
    }
    std::printf("control: the default printer is now '%s'\n", printer.title().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && is_switch(argv[1], "default-printer")) {
        char self[4096];
        // readlink does not terminate what it writes, so one byte is kept free. On failure the
        // path becomes empty, and the driver files are then looked for relative to the current
        // directory.
        const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
        self[length > 0 ? length : 0] = '\0';
        return set_first_printer(self);
    }
    return StartProgram(argc, argv, &WinMain);
}
