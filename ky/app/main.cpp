// The program `ky`: the platform's start-up (ky_startup) calls WinMain, which
// lives with the rest of the program in ky_core. The window and dialog
// procedures are named here so that the linker keeps them and their exports
// by name, which the dialogs and the desktop find them by.
#include "exchange/error_report.h"
#include "exchange/output_dialogs.h"
#include "exchange/user_dialog.h"
#include "pad/find_dialog.h"
#include "pad/pad_files.h"
#include "pad/pad_window.h"
#include "print/printer.h"
#include "shell/shell.h"

[[gnu::used]] static const void* const ky_exported_procedures[] = {
    reinterpret_cast<const void*>(&WinMain),
    reinterpret_cast<const void*>(&KYWNDPROC),
    reinterpret_cast<const void*>(&PADWNDPROC),
    reinterpret_cast<const void*>(&DIALOGABOUTDLGPROC),
    reinterpret_cast<const void*>(&DIALOGERRORDLGPROC),
    reinterpret_cast<const void*>(&DIALOGFINDDLGPROC),
    reinterpret_cast<const void*>(&DIALOGOPENDLGPROC),
    reinterpret_cast<const void*>(&DIALOGSAVEASDLGPROC),
    reinterpret_cast<const void*>(&DIALOGUSERIDENTIFYDLGPROC),
    reinterpret_cast<const void*>(&DIALOGOUTPUTTOFILEDLGPROC),
    reinterpret_cast<const void*>(&DIALOGOUTPUTSAVEASDLGPROC),
    reinterpret_cast<const void*>(&DIALOGPRINTERPROGRESSDLGPROC),
    reinterpret_cast<const void*>(&DIALOGPRINTERABORTDLGPROC),
};
