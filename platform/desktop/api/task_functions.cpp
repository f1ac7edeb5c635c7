// WinExec and GetInstanceData over the desktop.
#include <cstring>

#include "platform/desktop/client.h"
#include "platform/desktop/program_starter.h"
#include "platform/desktop/this_instance.h"
#include "win/tasks.h"

UINT WinExec(LPCSTR cmdLine, UINT cmdShow) {
    // A null command line starts nothing and answers 2.
    if (!cmdLine) return 2;
    return static_cast<UINT>(desktop::ProgramStarter::start(cmdLine, cmdShow));
}

int GetInstanceData(HINSTANCE instance, BYTE* data, int count) {
    const desktop::ThisInstance* self = desktop::ThisInstance::get();
    if (!self || !self->segment || !data || count <= 0 || instance == 0) return 0;
    // The whole range must lie inside this instance's segment. Its offset from the segment start
    // is taken to address the same place in the other instance.
    if (data < self->segment || data + count > self->segment + self->segment_size) return 0;
    auto offset = static_cast<std::uint32_t>(data - self->segment);
    // This instance's own data is already at `data`, so nothing is copied.
    if (instance == self->handle) return count;  // the same bytes already
    auto bytes =
        desktop::Client::get().read_instance(instance, offset, static_cast<std::uint32_t>(count));
    if (!bytes) return 0;
    // read_instance answers only when exactly `count` bytes came back, so this fills the whole
    // range.
    std::memcpy(data, bytes->data(), bytes->size());
    return count;
}
