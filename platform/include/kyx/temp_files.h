// The private temporary folder by host path (an extension of this platform),
// for programs that read and write the files they hand each other (requests
// and responses) themselves. The services by DOS name are GetTempFileName,
// OpenTempFile, DeleteTempFile and RemoveStaleTempFiles (win/files.h).
//
// The descriptors here are the host's file descriptors (close-on-exec); the
// services answer -1 (or an error number) with errno set as the host does.
#pragma once

#include "win/types.h"

// Copies the host path of the user's private temporary folder ("ky-<uid>" in
// $TMPDIR, else /tmp: a real folder of this user with mode 0700, made when
// missing and narrowed to 0700 when wider) into lpHostPath of cbHostPath
// bytes. Answers its length, or 0 with errno set (EACCES when the name is
// taken by something that is not ours, ERANGE when the buffer is too small).
int GetPrivateTempFolder(LPSTR lpHostPath, int cbHostPath);

// Opens lpHostPath for reading without ever waiting on it: anything but a
// regular file (a folder, a FIFO, a device) is refused with EACCES. With
// fPrivateOnly the file must also be a regular file (not a link) of this user
// directly in the private temporary folder, and the file opened is the one
// checked. Answers the descriptor, or -1 with errno set (ENOENT when nothing
// is there).
int OpenHostFileForReading(LPCSTR lpHostPath, BOOL fPrivateOnly);

// Deletes lpHostPath when it is a regular file of this user directly in the
// private temporary folder; nothing else is deleted. Answers 0, or the error
// number (ENOENT nothing there, EACCES anything else, or the deletion's).
int DeleteHostTempFile(LPCSTR lpHostPath);

// A running program holds each file of the private temporary folder that it
// owns, from when it takes the file until it hands it on or deletes it: a
// shared lock that the system drops when the program ends, however it ends,
// so that RemoveStaleTempFiles tells what a program that has gone left behind.
//
// Holds the file open as fd and takes the descriptor over. Answers fd, or -1
// (the descriptor closed) when the file is being removed as a leftover.
int HoldTempFileDescriptor(int fd);
// Opens lpHostPath as OpenHostFileForReading(lpHostPath, TRUE) does and holds
// it. Answers the descriptor, or -1 with errno set.
int HoldTempFile(LPCSTR lpHostPath);
// Lets go of a held file: closes its descriptor. -1 is ignored.
void ReleaseTempFile(int fd);
