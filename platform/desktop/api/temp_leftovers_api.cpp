// RemoveStaleTempFiles: the kernel's cleaning, told which files a message of
// this desktop still names.
#include "platform/kernel/dos/host_path.h"
#include "platform/kernel/dos/temp_leftovers.h"
#include "win/atoms.h"
#include "win/files.h"

UINT RemoveStaleTempFiles(LPCSTR lpPattern) {
    if (lpPattern == nullptr) return 0;
    const int removed = kernel::remove_temp_leftovers(
        lpPattern, kernel::kLeftoverGraceSeconds, [](const std::string& host) {
            const auto dos = kernel::host_to_dos_path(host);
            return dos && GlobalFindAtom(dos->c_str()) != 0;
        });
    return static_cast<UINT>(removed);
}
