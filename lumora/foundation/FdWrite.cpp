/*
 * Loops over write(2) because one call may take only part of the buffer; a zero length returns
 * true without touching the descriptor.
 */
#include "lumora/foundation/FdWrite.h"

#include <cerrno>

#include <unistd.h>

bool WriteAll(int fd, const void* data, size_t length)
{
    const char* next = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t written = ::write(fd, next, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}
