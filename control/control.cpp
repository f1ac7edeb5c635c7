// The control program: "control printers" (or "control" alone) shows the
// Printers dialog.
#include "kyx/app_state.h"
#include "printers_dialog.h"
#include "windows.h"

namespace {

struct AppState {
    WORD unused;
};

}  // namespace

KY_PROGRAM(CONTROL, AppState, 0x1000, 0x1000);

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    RunPrintersDialog(instance);
    return 0;
}
