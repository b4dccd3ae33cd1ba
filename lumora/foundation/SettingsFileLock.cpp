/*
 * Opens or creates the lock file and waits until flock grants it. If either step fails, m_fd stays
 * or returns to -1, and IsHeld is false.
 */
#include "lumora/foundation/SettingsFileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CSettingsFileLock::CSettingsFileLock(const std::string& folder)
{
    const std::string path = folder + "Corvane.lock";
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
    int rc = 0;
    // A signal can interrupt the wait, which then starts over.
    do {
        rc = ::flock(m_fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

CSettingsFileLock::~CSettingsFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
