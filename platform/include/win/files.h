// DOS files: file handles, OpenFile, temporary file names, the current drive
// and directories, and directory listings.
//
// Names are DOS names: an optional drive letter and colon, directories
// separated by backslashes (forward slashes are accepted), 8.3 names matched
// without regard to case. Each drive stands for a host directory; host names
// that are not 8.3 names are reached through their 8.3 aliases (or their full
// host names), and names created here are created on the host as typed.
//
// Every service sets the file error number (GetFileErrno) to 0 when it starts
// and to the C library's number of the failure when it fails.
#pragma once

#include <cerrno>

#include "win/types.h"

#pragma GCC visibility push(default)

// File handles are small non-negative numbers; a failed open answers HFILE_ERROR.
using HFILE = int;
#define HFILE_ERROR (-1)

// The record that OpenFile fills.
#define OFS_MAXPATHNAME 128
struct OFSTRUCT {
    BYTE cBytes;       // size of this record
    BYTE fFixedDisk;   // nonzero: the file is on a fixed disk
    WORD nErrCode;     // DOS error code of a failure (2 file not found, 5 access denied...)
    BYTE reserved[4];  // DOS date and time of the file when it was opened
    char szPathName[OFS_MAXPATHNAME];  // the fully qualified name, in capitals
};
using LPOFSTRUCT = OFSTRUCT*;

// Access and sharing modes of _lopen and OpenFile. Sharing modes are accepted
// and not enforced.
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
// Actions of OpenFile.
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

// File attributes for _lcreat and directory listings.
#define FA_NORMAL 0x00
#define FA_RDONLY 0x01
#define FA_HIDDEN 0x02
#define FA_SYSTEM 0x04
#define FA_DIREC 0x10
#define FA_ARCH 0x20

// Flags of GetTempFileName's drive argument.
#define TF_FORCEDRIVE 0x80

// The error numbers are the C library's; this host numbers them the same way.
static_assert(ENOENT == 2 && EACCES == 13 && EEXIST == 17 && EINVAL == 22 && EMFILE == 24 &&
                  ERANGE == 34,
              "the file error numbers must keep the C library's DOS numbering");

// Opens an existing file. mode: OF_READ, OF_WRITE or OF_READWRITE, with any
// sharing mode. Answers the handle, or HFILE_ERROR (ENOENT missing, EACCES
// refused or a directory, EMFILE no free handle).
HFILE _lopen(LPCSTR lpPathName, int iReadWrite);
// Creates a file, or empties an existing one, and opens it for reading and
// writing. iAttribute 0 is a normal file, FA_RDONLY makes it read-only for
// later opens. A new file is made on the host with the name as typed.
// The content goes to a temporary file in the same folder until _lclose,
// which puts it in place whole; until then the old file stays as it was. An
// existing file that the user may not write is refused (EACCES).
// Answers the handle or HFILE_ERROR.
HFILE _lcreat(LPCSTR lpPathName, int iAttribute);
// Reads up to wBytes bytes at the file's position. Answers the number read
// (0 at the end of the file), or (UINT)HFILE_ERROR.
UINT _lread(HFILE hFile, LPVOID lpBuffer, UINT wBytes);
// Writes wBytes bytes at the file's position. A count of 0 ends the file at
// its position. Answers the number written, or (UINT)HFILE_ERROR; fewer than
// wBytes when the disk is full or the file would pass its size limit (the
// error number tells: ENOSPC, EFBIG, EIO...).
UINT _lwrite(HFILE hFile, const void* lpBuffer, UINT wBytes);
// Moves the file's position: iOrigin 0 from the start, 1 from the current
// position, 2 from the end. Answers the new position, or HFILE_ERROR (EINVAL
// for a bad origin or a position before the start).
LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin);
// Closes the file. For a file made by _lcreat or OpenFile's OF_CREATE, puts
// the written content in place of the old file (flushed to the disk, with
// the old file's mode) when every write succeeded; after a failed write, or
// when the flush or the rename fails, the old file stays untouched and the
// close answers HFILE_ERROR with the error number set. Answers 0, or
// HFILE_ERROR (EBADF for a handle that is not open).
HFILE _lclose(HFILE hFile);

// Opens, creates, probes, deletes or parses a file, by wStyle:
//  OF_PARSE  fills szPathName with the fully qualified name in capitals and
//            touches no file; answers 0.
//  OF_EXIST  opens the file and closes it again; answers a non-negative number.
//  OF_DELETE deletes the file; answers a non-negative number.
//  OF_CREATE creates or empties the file and opens it (with OF_WRITE or
//            OF_READWRITE as given); answers the handle.
//  otherwise opens the file with the access mode given; answers the handle.
// Always fills szPathName (with the fully qualified name, as far as the name
// could be completed) and cBytes; on failure answers HFILE_ERROR with the DOS
// error code in nErrCode (ERANGE when the full name does not fit szPathName).
HFILE OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT wStyle);

// Makes a temporary file name in the user's private temporary directory (mode
// 0700): "~", the first three characters of lpPrefixString in capitals, the
// unique number in four hex digits and ".TMP", as a full DOS path into
// lpTempFileName (at least 144 bytes). With wUnique 0 the number is chosen so
// that the file is new, and the file is created empty with mode 0600; with
// another wUnique the name is only formed. The drive argument is accepted and
// does not change the place. Answers the unique number used, or 0 on failure.
int GetTempFileName(BYTE cDriveLetter, LPCSTR lpPrefixString, UINT wUnique, LPSTR lpTempFileName);

// Files that programs hand each other by name (requests and responses) live
// in the private temporary directory; a name that another program sends is
// acted on only through these. Opens for reading the file lpPathName names
// when it is a regular file (not a link) of this user directly in the
// private temporary directory, without ever waiting on it; anything else (a
// file elsewhere, a folder, a FIFO, a device) is refused with EACCES, a
// missing file with ENOENT. Answers the handle, or HFILE_ERROR.
HFILE OpenTempFile(LPCSTR lpPathName);
// Deletes the file lpPathName names under the same rule as OpenTempFile;
// nothing else is deleted. Answers TRUE when it was deleted.
BOOL DeleteTempFile(LPCSTR lpPathName);
// Deletes what programs that have gone left in the private temporary
// directory: the files whose names match lpPattern ("?" and "*") that no
// running program holds, that no global atom names (a message on its way)
// and that were last written more than half a minute ago. Answers how many.
UINT RemoveStaleTempFiles(LPCSTR lpPattern);

// The error number of the last failed file service of this program, in the C
// library's numbering (ENOENT, EACCES, EEXIST, EINVAL, EMFILE, ERANGE...), 0
// when the last service succeeded or gave no number.
int GetFileErrno(void);
// Sets that number, for file-name services of the program's own that report
// through it.
void SetFileErrno(int nErrno);

// The DOS change-directory service: makes lpPath the current directory of
// the drive it names, or of the current drive when it names none. It never
// changes the current drive. Answers 0, or -1 when the path names no existing
// directory (the current directory is then left as it was).
int DosChangeDirectory(LPCSTR lpPath);
// The current drive: 1 for A: up to 26 for Z:.
int DosGetCurrentDrive(void);
// Makes nDrive (1 for A: up to 26 for Z:) the current drive. Answers TRUE, or
// FALSE when that drive is not mapped.
BOOL DosSetCurrentDrive(int nDrive);
// Writes the current directory of drive nDrive (0 for the current drive, 1
// for A: ...) as a full path in capitals ("C:\DATA", "C:\" for the root) into
// lpBuffer of cbBuffer bytes. Answers TRUE, or FALSE (EACCES) when the drive is
// not mapped or ERANGE when the buffer is too small.
BOOL DosGetCurrentDirectory(int nDrive, LPSTR lpBuffer, int cbBuffer);
// The mapped drives: bit 0 for A: up to bit 25 for Z:.
DWORD DosGetDriveMap(void);

// One entry of a directory listing.
struct DOSDIRENTRY {
    BYTE bAttributes;  // FA_DIREC, FA_RDONLY, FA_HIDDEN
    DWORD dwSize;      // bytes (0xFFFFFFFF for larger files)
    WORD wDate;        // DOS date: day bits 0-4, month 5-8, year-1980 9-15
    WORD wTime;        // DOS time: seconds/2 bits 0-4, minute 5-10, hour 11-15
    char szName[13];   // the DOS name, in capitals ("MONTHL~1.SQL", "..")
};
using LPDOSDIRENTRY = DOSDIRENTRY*;
// With FA_DIREC in a listing: list all subdirectories, not only matching ones.
#define DLS_ALLDIRECTORIES 0x8000
// Called for each entry of a listing; answers FALSE to stop the listing.
using DOSLISTPROC = BOOL (*)(const DOSDIRENTRY* lpEntry, LPARAM lParam);

// Lists the entries of the directory that lpPattern names whose DOS names
// match its last component ("C:\DATA\*.SQL", "*.*"), in the order of their
// names. Ordinary files are always listed; wAttributes adds directories
// (FA_DIREC, with ".." for any directory but a root) and hidden entries
// (FA_HIDDEN: host names beginning with a period). Answers the number of
// entries passed to lpfnList, or -1 when the directory cannot be read.
int DosListDirectory(LPCSTR lpPattern, UINT wAttributes, DOSLISTPROC lpfnList, LPARAM lParam);

#pragma GCC visibility pop
