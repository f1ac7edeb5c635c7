// WIN.INI and other initialisation files.
//
// WIN.INI lives in the Windows directory: $KY_WINDIR when set, else
// ${XDG_CONFIG_HOME:-$HOME/.config}/ky. A private profile named without a
// directory lives there too. Section and key names match without regard to
// letter case. Values are read afresh from the file on every call.
#pragma once

#include "win/types.h"

#pragma GCC visibility push(default)

// The value of `key` in [section], cut to size - 1 bytes, into `out`; the
// default (cut likewise) only when the key or section is missing. A present
// empty value gives "". With a NULL key, every key name of the section, each
// with its terminator, and one more terminator at the end. Answers the
// number of bytes stored without the final terminator.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR out, int size);
// The value's leading decimal digits as a number (0 when it has none); the
// default when the key is missing.
UINT GetProfileInt(LPCSTR section, LPCSTR key, int default_value);
// Sets the key's value, creating the section or key when missing; a NULL
// value removes the key, a NULL key the whole section. Every other line keeps
// its place; the file is replaced atomically. FALSE when it cannot be written
// (the file error number, GetFileErrno, then tells why: EACCES for a WIN.INI
// the user may not write, which is left as it is; ENOSPC for a full disk).
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
// Sets several keys of [section] in one rewrite of WIN.INI (an extension of
// this platform), so that they reach the file all together or not at all.
// entries: "key=value" texts, each with its terminator, and one more
// terminator at the end. Other keys and lines are kept. FALSE as above, and
// for an entry without "=" or with a key that WriteProfileString refuses.
BOOL WriteProfileEntries(LPCSTR section, LPCSTR entries);

// The same on a named initialisation file.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR out, int size,
                            LPCSTR file_name);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file_name);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file_name);

// The Windows directory's path into `out` (at most size - 1 bytes). Answers
// its length, or the size needed with the terminator when `out` is too small.
UINT GetWindowsDirectory(LPSTR out, UINT size);

#pragma GCC visibility pop
