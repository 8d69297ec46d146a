#pragma once
// Whole transfers on one end of a pipe between the program and a media-scanning helper: a pipe
// may move fewer bytes in one call than asked, and a signal may interrupt a call.

#include <cstddef>

// False when the pipe ended or failed before `size` bytes came (errno tells why; 0 at the end).
bool readFromPipe(int fd, void* data, size_t size);
// False when the pipe failed before `size` bytes went out (EPIPE when the reader is gone: the
// processes that use these ignore SIGPIPE).
bool writeToPipe(int fd, const void* data, size_t size);
