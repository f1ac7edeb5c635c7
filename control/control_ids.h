// Resource numbers of the control program.
#pragma once

#define IDC_DEFAULT_PRINTER 101
#define IDC_PRINTER_LIST 102
#define IDC_SET_DEFAULT 103
#define IDC_SETUP 104

#define IDS_TITLE 1
#define IDS_NO_DEFAULT 2
#define IDS_NO_SETUP 3
#define IDS_NOT_WRITTEN 4
#define IDS_NO_PRINTERS 5
