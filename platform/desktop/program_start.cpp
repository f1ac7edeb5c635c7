#include "platform/desktop/program_start.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/desktop/client.h"
#include "platform/desktop/launch_parameters.h"
#include "platform/desktop/this_instance.h"
#include "platform/kernel/dos/host_path.h"
#include "platform/kernel/instance_handles.h"
#include "platform/kernel/module/program.h"
#include "platform/kernel/task.h"

namespace desktop {

namespace {

// The handle the desktop gave this program, handed to its task once.
HINSTANCE g_granted = 0;

// The kernel's allocator for the task's own handle: answers the desktop's
// handle once, then 0.
HINSTANCE take_granted() {
    HINSTANCE h = g_granted;
    g_granted = 0;
    return h;
}

// Later handles (libraries) come from the desktop too, so that no two
// programs of a desktop use the same number.
HINSTANCE desktop_handle() {
    return Client::get().reserve_instance();
}

void keep_handle(HINSTANCE) {}

// The module name of a program that declared no layout: its file name in
// capitals, without extension.
std::string module_from_executable(const char* argv0) {
    std::string name = std::filesystem::path(argv0 ? argv0 : "PROGRAM").stem().string();
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name.empty() ? "PROGRAM" : name;
}

}  // namespace

int ProgramStart::run(int argc, char** argv, EntryPoint entry, EarlyStart early) {
    // A file-size limit (ulimit -f) fails the write with EFBIG, which the file
    // services report, instead of killing the program with its text unsaved.
    ::signal(SIGXFSZ, SIG_IGN);
    LaunchParameters launch = LaunchParameters::take(argc, argv);
    kernel::ProgramLayout layout;
    if (const kernel::ProgramLayout* declared = kernel::declared_program()) {
        layout = *declared;
    } else {
        layout.module_name = module_from_executable(argc > 0 ? argv[0] : nullptr);
        layout.stack_size = 0x2000;
        layout.heap_size = 0x2000;
    }

    if (early) Client::set_work_while_joining(early);
    Client& desk = Client::get();
    Client::set_work_while_joining(nullptr);
    Client::InstanceInfo info;
    if (desk.connected()) {
        info = desk.register_instance(layout.module_name, launch.reserved_instance);
    }
    if (info.instance != 0) {
        g_granted = info.instance;
        kernel::set_instance_handle_allocator({&take_granted, &keep_handle});
    }
    kernel::Task task(layout);
    if (info.instance != 0) {
        kernel::set_instance_handle_allocator({&desktop_handle, &keep_handle});
    }
    if (task.instance() == 0) {
        std::fprintf(stderr, "%s: cannot start: no instance handle\n", layout.module_name.c_str());
        return 1;
    }
    kernel::set_current_task(&task);
    std::uint16_t previous = task.instance() == info.instance ? info.previous : 0;
    ThisInstance::set({task.instance(), previous, task.segment(), kernel::Task::kSegmentSize});

    std::string text = launch.from_starter ? launch.command_line
                                           : kernel::translate_command_line(launch.arguments);
    int result = entry(task.instance(), previous, text.data(), launch.show);
    kernel::set_current_task(nullptr);
    return result;
}

}  // namespace desktop
