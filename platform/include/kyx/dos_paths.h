// DOS names and host paths (an extension of this platform): the host path
// behind a DOS name, and the DOS name by which programs reach a host path,
// for programs that hand file names to each other or take host paths from
// outside.
#pragma once

#include "win/files.h"
#include "win/types.h"

// Room for a host path, its terminating zero included.
#define MAX_HOST_PATH 4096

// Resolves lpDosName (a DOS name, completed against the current drive and
// directory as OpenFile does) to the host path of the existing file or folder
// it names, into lpHostPath of cbHostPath bytes. *lpbAttributes, when not
// null, gets FA_DIREC for a folder and FA_NORMAL otherwise. Answers the length
// of the host path, or 0 with the file error number set: ENOENT when nothing
// is there, EINVAL for a name that is no DOS name, ERANGE when the buffer is
// too small.
int DosNameToHostPath(LPCSTR lpDosName, LPSTR lpHostPath, int cbHostPath, LPBYTE lpbAttributes);

// The DOS name of the host path lpHostPath (absolute, or relative to the
// host's working directory): the drive whose root is the deepest one holding
// it, then the DOS name (8.3 name or alias, in capitals) of each existing
// component; components that do not exist yet are kept as written. Into
// lpDosName of cbDosName bytes. Answers its length, or 0 with the file error
// number set: ENOENT when no drive holds the path, ERANGE when the buffer is
// too small.
int HostPathToDosName(LPCSTR lpHostPath, LPSTR lpDosName, int cbDosName);
