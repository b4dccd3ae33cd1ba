/*
 * Appends time-stamped lines to a log file, with one mutex guarding the name, path and file
 * handle. Start opens the file, Write needs it open, and Stop closes it, as does the destructor.
 * Info tries the application's manager first and falls back to standard error when Write reports
 * false.
 */
#include "platform/soui/SLogManager.h"

#include "platform/base/CodePage.h"
#include "platform/base/Time.h"
#include "platform/soui/SApplication.h"

#include <cstdio>

namespace SOUI {

SLogManager::~SLogManager() { Stop(); }

void SLogManager::SetLoggerName(const std::wstring& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_name = name;
}

void SLogManager::SetLogFile(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = path;
}

bool SLogManager::Start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // While a file is open a new path has no effect; it is used by the next Start after a Stop.
    if (m_file != nullptr)
        return true;
    const std::wstring path = m_path.empty() ? m_name + L".log" : m_path;
    m_file = std::fopen(WideToUtf8Bytes(path).c_str(), "a");
    return m_file != nullptr;
}

void SLogManager::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
}

bool SLogManager::Write(const std::wstring& line)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file == nullptr)
        return false;
    // The name is read for each line, so renaming the logger shows at once. The flush hands every
    // line on before Write returns.
    std::fprintf(m_file, "%s [%s] INFO %s\n", stamp, WideToUtf8Bytes(m_name).c_str(), WideToUtf8Bytes(line).c_str());
    std::fflush(m_file);
    return true;
}

void SLogManager::Info(const std::wstring& line)
{
    SApplication* app = SApplication::getSingletonPtr();
    if (app != nullptr && app->GetLogManager() != nullptr && app->GetLogManager()->Write(line))
        return;
    std::fprintf(stderr, "soui: %s\n", WideToUtf8Bytes(line).c_str());
}

} // namespace SOUI
