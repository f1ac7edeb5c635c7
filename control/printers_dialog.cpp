/*
 * Runs the modal Printers dialog over one static DialogState, which holds the module instance and
 * the printers shown. RunPrintersDialog must set the instance before DialogBox, because resource
 * strings and the system folder are read from it. On WM_INITDIALOG, fill_list rebuilds the list so
 * its rows match the indices of state().printers. set_default and setup map the selection back
 * through selected, then write WIN.INI or call the driver's setup entry, and finally announce the
 * change to the other windows.
 */
#include "printers_dialog.h"

#include <string>
#include <vector>

#include "control_ids.h"
#include "default_printer.h"
#include "kyx/printer_driver.h"
#include "printer_list.h"

namespace control {
namespace {

constexpr int kTextSize = 256;

struct DialogState {
    HINSTANCE instance = 0;
    std::vector<Printer> printers;
};

DialogState& state() {
    static DialogState dialog_state;
    return dialog_state;
}

// The folder the program came from: where its drivers are installed.
std::string system_folder() {
    char path[kTextSize];
    GetModuleFileName(state().instance, path, kTextSize);
    std::string folder = path;
    const std::size_t slash = folder.rfind('\\');
    // "C:\WINDOWS\CONTROL.EXE" gives "C:\WINDOWS"; a path with no backslash gives ".".
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

void show_message(HWND dlg, UINT id, const std::string& argument = "") {
    char format[kTextSize];
    char text[kTextSize * 2];
    char caption[kTextSize];
    LoadString(state().instance, id, format, kTextSize);
    LoadString(state().instance, IDS_TITLE, caption, kTextSize);
    // The argument is cut to 255 characters so that, together with a format of at most 255, the
    // text stays within its 512-byte buffer.
    wsprintf(text, format, argument.substr(0, kTextSize - 1).c_str());
    MessageBox(dlg, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

void show_default(HWND dlg) {
    Printer current;
    char none[kTextSize];
    LoadString(state().instance, IDS_NO_DEFAULT, none, kTextSize);
    SetDlgItemText(dlg, IDC_DEFAULT_PRINTER,
                   ReadDefaultPrinter(current) ? current.title().c_str() : none);
    for (std::size_t i = 0; i < state().printers.size(); ++i) {
        if (lstrcmpi(state().printers[i].device.c_str(), current.device.c_str()) == 0)
            SendDlgItemMessage(dlg, IDC_PRINTER_LIST, LB_SETCURSEL, i, 0);
    }
}

void fill_list(HWND dlg) {
    // Rows are added in vector order, so a list index is also an index into state().printers.
    state().printers = ListPrinters(system_folder());
    SendDlgItemMessage(dlg, IDC_PRINTER_LIST, LB_RESETCONTENT, 0, 0);
    for (const Printer& printer : state().printers)
        SendDlgItemMessage(dlg, IDC_PRINTER_LIST, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(printer.title().c_str()));
    // With no printers, both buttons are disabled, because neither has anything to act on.
    const BOOL any = state().printers.empty() ? FALSE : TRUE;
    EnableWindow(GetDlgItem(dlg, IDC_SET_DEFAULT), any);
    EnableWindow(GetDlgItem(dlg, IDC_SETUP), any);
    show_default(dlg);
}

const Printer* selected(HWND dlg) {
    const LRESULT index = SendDlgItemMessage(dlg, IDC_PRINTER_LIST, LB_GETCURSEL, 0, 0);
    // With no selection LB_GETCURSEL returns a negative value, and this gives nullptr.
    if (index < 0 || static_cast<std::size_t>(index) >= state().printers.size()) return nullptr;
    return &state().printers[index];
}

void set_default(HWND dlg) {
    const Printer* printer = selected(dlg);
    if (printer == nullptr) return;
    // On a failed write the displayed default is left unchanged.
    if (!WriteDefaultPrinter(*printer)) {
        show_message(dlg, IDS_NOT_WRITTEN);
        return;
    }
    show_default(dlg);
    // The announcement comes after the write, so receivers that read WIN.INI again see the new
    // default.
    AnnouncePrinterChange(dlg);
}

// The driver's own dialog; what the user confirms becomes the device's
// defaults (DM_UPDATE), which every program then prints with.
void setup(HWND dlg) {
    const Printer* chosen = selected(dlg);
    if (chosen == nullptr) return;
    // A copy is made so that the mutable device and port buffers handed to the driver are not the
    // listed entries.
    Printer printer = *chosen;
    const std::string file = printer.driver + ".DRV";
    const HINSTANCE driver = LoadLibrary(file.c_str());
    const auto ext_device_mode =
        driver < 32 ? nullptr
                    : reinterpret_cast<LPFNDEVMODE>(GetProcAddress(driver, KY_EXTDEVICEMODE_ENTRY));
    if (ext_device_mode == nullptr) {
        // The module is freed only when it actually loaded.
        if (driver >= 32) FreeLibrary(driver);
        show_message(dlg, IDS_NO_SETUP, printer.title());
        return;
    }
    const int result =
        ext_device_mode(dlg, driver, nullptr, printer.device.data(), printer.port.data(), nullptr,
                        nullptr, DM_PROMPT | DM_UPDATE);
    FreeLibrary(driver);
    // Other programs are told only when the user confirmed the driver's dialog.
    if (result == IDOK) AnnounceSettingsChange(dlg);
}

}  // namespace
}  // namespace control

BOOL PRINTERSDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            control::fill_list(dlg);
            return TRUE;
        case WM_COMMAND:
            switch (wParam) {
                case IDC_SET_DEFAULT:
                    control::set_default(dlg);
                    return TRUE;
                case IDC_SETUP:
                    control::setup(dlg);
                    return TRUE;
                case IDOK:
                case IDCANCEL:
                    // OK and Cancel both close with IDOK, since every change has already been
                    // written when it was made.
                    EndDialog(dlg, IDOK);
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

void RunPrintersDialog(HINSTANCE instance) {
    // This must precede DialogBox: WM_INITDIALOG already loads strings and finds drivers through
    // this instance.
    control::state().instance = instance;
    DialogBox(instance, "PrintersDlg", 0, &PRINTERSDLGPROC);
}
