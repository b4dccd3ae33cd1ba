#pragma once
// The kit's log manager: one named logger at info level writing time-stamped lines
// to the file its user names. The kit and its users log through Info(), which goes
// to the application's log manager when one is installed and started, else to the
// standard error output. Lines name controls and events, never a control's text.
#include "platform/soui/SComponent.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace SOUI {

class SLogManager : public SComponent {
public:
    SLogManager() = default;
    ~SLogManager() override;

    void SetLoggerName(const std::wstring& name);
    // The file the lines go to; without one Start() writes "<logger>.log" in the
    // current folder.
    void SetLogFile(const std::wstring& path);
    bool Start();
    void Stop();
    // False when the logger has not been started (the line is not written).
    bool Write(const std::wstring& line);

    // Logs through the installed log manager, or to standard error.
    static void Info(const std::wstring& line);

private:
    std::mutex m_mutex;
    std::wstring m_name = L"soui";
    std::wstring m_path;
    FILE* m_file = nullptr;
};

} // namespace SOUI
