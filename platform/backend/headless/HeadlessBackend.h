#pragma once
// The backend without a display: top-level windows live only as their retained
// surfaces, the desktop has a configured size (CORVANE_HEADLESS_DESKTOP=WxH,
// default 1920x1080), tests inject input, save any window as PNG, and a script
// answers modal loops and message boxes while the shown boxes are recorded.
#include "platform/ui/Backend.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();

    // The open backend when it is the headless one, else null.
    static HeadlessBackend* Current();

    SIZE DesktopSize() const override;
    void SetDesktopSize(SIZE size);
    // Whether the desktop has a window manager, which iconifies minimised windows
    // (default); the kiosk desktop without one leaves them on screen.
    bool Iconifies() const override;
    void SetWindowManager(bool runs);

    struct MessageBoxRecord {
        HWND owner = nullptr;
        std::wstring text;
        std::wstring caption;
        UINT type = 0;
    };
    // Answers message boxes (IDOK when no script is set) and records each one.
    using MessageBoxScript = std::function<int(const MessageBoxRecord&)>;
    void SetMessageBoxScript(MessageBoxScript script);
    std::vector<MessageBoxRecord> MessageBoxes() const;
    // Told when a modal loop starts and whenever it idles; returning false from
    // the idle call ends the loop unfinished. Without a script loops wait on.
    struct ModalScript {
        std::function<void(HWND)> started;
        std::function<bool(HWND)> idle;
    };
    void SetModalScript(ModalScript script);

    void ModalLoopStarted(HWND window) override;
    bool ModalLoopIdle(HWND window) override;
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override;

    // What was asked of the desktop: raises and flashes of top-level windows, in order.
    void RaiseTopLevel(HWND window) override;
    void FlashTopLevel(HWND window, bool on) override;
    std::vector<HWND> Raised() const;
    // One entry per flash asked for (on only).
    std::vector<HWND> Flashed() const;

    // Input, in screen coordinates; it is handled when the UI thread next looks.
    void MouseMove(POINT screen);
    void MouseDown(POINT screen, bool right = false);
    void MouseUp(POINT screen, bool right = false);
    void Click(POINT screen);
    void Wheel(POINT screen, int delta);
    void KeyDown(UINT virtualKey);
    void KeyUp(UINT virtualKey);
    void Text(const std::wstring& text);
    void Gesture(DWORD id, DWORD flags, POINT screen, ULONGLONG arguments);

    // Handles everything ready now, then moves the manual UI clock forward step by
    // step through each timer and hover due on the way (with the real clock, waits).
    void AdvanceTime(DWORD milliseconds);
    // Saves the window's pixels (a child: its part of the top-level surface).
    bool SaveWindowPng(HWND window, const std::string& path) const;
    // The colour of one pixel of a window (window coordinates) as 0xRRGGBB; -1 outside.
    long PixelAt(HWND window, int x, int y) const;

private:
    mutable std::mutex m_mutex;
    SIZE m_desktop{1920, 1080};
    bool m_windowManager = true;
    MessageBoxScript m_messageBoxScript;
    std::vector<MessageBoxRecord> m_messageBoxes;
    ModalScript m_modalScript;
    std::vector<HWND> m_raised;
    std::vector<HWND> m_flashed;
};
