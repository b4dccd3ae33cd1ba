#pragma once
// Drives a modal box on the X display as a user does while the UI thread runs its
// modal loop: one click on what opens it, then one click on its button once the
// desktop shows it. A box that this click leaves open is ended from a timer of the
// UI thread (and the case records it), so a failing case ends instead of hanging.
// The X windows of this process that are mapped, and the one with the keyboard,
// come from the X server.
#include "platform/ui/WinUser.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class ModalBoxDriver {
public:
    // Clicks the X window `owner` at `opener` (a point in it) at once; `end` closes
    // the box when it is stuck. While the box shows, the screen's colour at `probe`
    // is read until it is `boxColour` (0xRRGGBB), the box's own there, or a bound
    // passes.
    ModalBoxDriver(const std::string& owner, POINT opener, POINT buttonInBox, POINT probe, uint32_t boxColour,
                   std::function<void()> end);
    ~ModalBoxDriver();
    ModalBoxDriver(const ModalBoxDriver&) = delete;
    ModalBoxDriver& operator=(const ModalBoxDriver&) = delete;

    // The box's modal loop has returned; call from the code that ran it.
    void Ended() { m_ended = true; }
    bool HasEnded() const { return m_ended; }
    // The box outlived the click on its button and was ended by the timer.
    bool Stuck() const { return m_stuck; }
    // Whether the box showed on the desktop at all, and the title it showed with.
    bool BoxShown() const { return m_boxShown; }
    std::string BoxTitle() const { return m_boxTitle; }
    // Whether the box had the keyboard before its button was clicked.
    bool BoxTookTheKeyboard() const { return m_boxFocused; }
    // What the screen showed at the probe while the box was shown (before the click).
    uint32_t ProbedColour() const { return m_probed; }
    // Waits for the clicks; the UI thread pumps meanwhile.
    bool Finish(int milliseconds = 20000);

    // The one mapped X window of this process, once it has the keyboard; "" when
    // that does not come.
    static std::string ShownWithTheKeyboard();
    // The checks of a box that one click on its button should have ended with
    // `answer`: it showed with `title` above its owner (the screen came to show the
    // box's colour at the probe) and with the keyboard; afterwards only `owner` is mapped, it has the
    // keyboard back and what is typed reaches its field, whose text `field` reads.
    void ExpectEndedByOneClick(const std::string& owner, const std::string& title, INT_PTR answer,
                               const std::function<std::wstring()>& field) const;

    static std::string FocusedWindow();
    // Types text into whatever window has the keyboard.
    static void Type(const std::string& text);

private:
    static void OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Click(const std::string& owner, POINT opener, POINT buttonInBox);

    std::function<void()> m_end;
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_clicked{false};
    std::atomic<bool> m_boxShown{false};
    std::atomic<bool> m_boxFocused{false};
    POINT m_probe{-1, -1};
    uint32_t m_boxColour = 0;
    // Written before m_clicked is set, read after.
    uint32_t m_probed = 0;
    // Written before m_clicked is set, read after.
    std::string m_boxTitle;
    bool m_stuck = false;
    // When the clicks were made, as steady-clock ticks.
    std::atomic<int64_t> m_clickedAt{0};
    UINT_PTR m_timer = 0;
    std::thread m_thread;
};
