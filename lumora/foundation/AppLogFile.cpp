/*
 * Appends time-stamped lines to a log file whose path can be changed at run time. One process-wide
 * object holds the path, and its lock covers both path access and the whole of Print.
 */
#include "lumora/foundation/AppLogFile.h"

#include "lumora/foundation/FdWrite.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/base/ProcessInstance.h"
#include "platform/base/Time.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxTextBytes = 1023;

constinit ProcessInstance<CAppLogFile> g_log;

} // namespace

CAppLogFile* CAppLogFile::GetInstance()
{
    return g_log.Get([] { return new CAppLogFile(); });
}

void CAppLogFile::ReleaseInstance()
{
    g_log.Take();
}

void CAppLogFile::SetPath(const std::wstring& path)
{
    CriticalSectionLock lock(m_lock);
    m_path = path;
}

std::wstring CAppLogFile::GetPath()
{
    CriticalSectionLock lock(m_lock);
    return m_path;
}

void CAppLogFile::Print(const char* format, ...)
{
    // Held until the line is written, so threads using this object cannot mix their lines or
    // change the path midway.
    CriticalSectionLock lock(m_lock);
    if (m_path.empty())
        return;
    // Opened and closed for each line, so a new path takes effect at the next one.
    const int fd = ::open(WideToUtf8(m_path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;

    SYSTEMTIME now;
    GetLocalTime(&now);
    char prefix[64];
    const int prefixLength = std::snprintf(prefix, sizeof(prefix), "%04d-%02d-%02d %02d:%02d:%02d:   ", now.wYear,
                                           now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);

    char text[kMaxTextBytes + 1];
    va_list arguments;
    va_start(arguments, format);
    const int wanted = std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    // vsnprintf returns the length it wanted, not what it stored: 2000 is cut to the 1023 bytes in
    // the buffer. A formatting error leaves a line with only the time stamp.
    const size_t textLength = wanted < 0 ? 0 : (static_cast<size_t>(wanted) > kMaxTextBytes ? kMaxTextBytes : static_cast<size_t>(wanted));

    std::string line(prefix, static_cast<size_t>(prefixLength));
    line.append(text, textLength);
    line += "\r\n";
    WriteAll(fd, line.data(), line.size());
    ::close(fd);
}

void WriteLevelLog(const char*, const char*, int, int, const char*, ...) {}
