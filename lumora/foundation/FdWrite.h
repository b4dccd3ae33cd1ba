#pragma once
// Writing a whole buffer to a file descriptor, for the log, the settings file and
// the crash handler: async-signal-safe (only write(2) and errno).
#include <cstddef>

// Writes all `length` bytes, again after a short write or an interrupted one;
// false when the descriptor refused (what was written stays).
bool WriteAll(int fd, const void* data, size_t length);
