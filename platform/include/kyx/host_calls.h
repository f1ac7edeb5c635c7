// The host calls by which programs write host files of their own (an
// extension of this platform). They go through the platform's table of
// system calls, the same through which every write of the platform goes, so
// that a test can stand in for a full or failing disk on every write path at
// once. Each is the POSIX call of the same name: it answers -1 with errno set
// on failure, and HostWrite and HostPwrite may write fewer bytes than asked
// (a caller writes the rest, or takes 0 for a full disk).
#pragma once

#include <sys/types.h>

#include <cstddef>

int HostOpen(const char* lpHostPath, int nFlags, mode_t wMode);
ssize_t HostWrite(int fd, const void* lpData, std::size_t cbData);
ssize_t HostPwrite(int fd, const void* lpData, std::size_t cbData, off_t lOffset);
int HostFsync(int fd);
int HostFtruncate(int fd, off_t lLength);
int HostRename(const char* lpFrom, const char* lpTo);
int HostClose(int fd);
