// The controls of a printer driver's setup dialog and its Print To File dialog.
#pragma once

#define IDC_SETUP_DEVICE 101
#define IDC_SETUP_PAPER 102
#define IDC_SETUP_PORTRAIT 103
#define IDC_SETUP_LANDSCAPE 104
#define IDC_SETUP_COPIES 105
#define IDC_SETUP_FOLDER_LABEL 106
#define IDC_SETUP_FOLDER 107

#define IDC_TOFILE_NAME 201

#define IDS_SETUP_BAD_COPIES 301
#define IDS_TOFILE_BAD_FOLDER 302
#define IDS_TOFILE_NO_NAME 303
#define IDS_TOFILE_REPLACE 304
#define IDS_SETUP_BAD_FOLDER 305
