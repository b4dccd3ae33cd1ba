#pragma once
// A headless main window for the reply dispatch: it writes down every private
// message it receives as one line of text, frees the payloads as the real main
// window does, and can run a check while it handles UM_CLOSE_ALL_WALL_WINDOWS.
#include "platform/ui/WinUser.h"

#include <functional>
#include <string>
#include <vector>

class OwnerRecorder {
public:
    OwnerRecorder();
    ~OwnerRecorder();
    OwnerRecorder(const OwnerRecorder&) = delete;
    OwnerRecorder& operator=(const OwnerRecorder&) = delete;

    HWND Window() const { return m_window; }
    // "<number> <wParam> <lParam>"; records and names appear in place of their addresses.
    std::vector<std::string> Messages() const { return m_messages; }
    void Clear() { m_messages.clear(); }
    // Handles messages until the condition holds after one or the time is up.
    bool PumpUntil(const std::function<bool()>& done, int timeoutMs);
    // Handles messages until one described as `line` arrived.
    bool PumpUntilMessage(const std::string& line, int timeoutMs);

    // Runs on the UI thread inside the handler of UM_CLOSE_ALL_WALL_WINDOWS.
    std::function<void()> onCloseAll;
    // Runs after a message was written down, with its line.
    std::function<void(const std::string&)> onMessage;

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Record(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    std::vector<std::string> m_messages;
};
