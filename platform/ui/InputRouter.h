#pragma once
// Turns raw input into window messages on the UI thread and keeps the input state:
// capture, focus, the active window, the cursor, mouse tracking, double clicks and
// the move and size drags that a caption or border hit starts.
#include "platform/ui/InputEvent.h"
#include "platform/ui/WinUser.h"

#include <mutex>
#include <optional>

class InputRouter {
public:
    static InputRouter& Instance();

    // A message for the event, or none when the event was used up here.
    bool Translate(const InputEvent& event, MSG* out);
    // The deepest visible, enabled window under a screen point, window regions included.
    HWND WindowAt(POINT screen) const;
    // A due WM_MOUSEHOVER.
    bool TakeHover(ULONGLONG now, MSG* out);
    std::optional<ULONGLONG> NextHoverDue() const;

    HWND SetCapture(HWND window);
    HWND Capture() const;
    HWND SetFocus(HWND window);
    HWND Focus() const;
    HWND SetActive(HWND window);
    HWND Active() const;
    HCURSOR SetCursor(HCURSOR cursor);
    HCURSOR Cursor() const;
    POINT CursorPos() const;
    SHORT KeyState(int key) const;
    bool Track(const TRACKMOUSEEVENT& track);
    // Starts a move (HTCAPTION) or a size drag (a border code) while the left button is down.
    void BeginMoveSize(HWND window, LRESULT hit);
    // Forgets a window that is being destroyed.
    void Forget(HWND window);

private:
    struct Hit {
        HWND window = nullptr;
        LRESULT code = HTNOWHERE;
    };
    Hit HitTest(POINT screen);
    WPARAM MouseKeys() const;
    bool MouseMessage(const InputEvent& event, MSG* out);
    void MoveSizeTo(POINT screen);
    void EndMoveSize();
    void CheckLeave(HWND target);

    mutable std::mutex m_mutex;
    HWND m_capture = nullptr;
    HWND m_focus = nullptr;
    HWND m_active = nullptr;
    HCURSOR m_cursor = IDC_ARROW;
    POINT m_cursorPos{0, 0};
    bool m_buttons[3] = {false, false, false};
    bool m_shift = false;
    bool m_control = false;

    HWND m_tracked = nullptr;
    DWORD m_trackFlags = 0;
    DWORD m_hoverTime = 400;
    ULONGLONG m_hoverStart = 0;

    HWND m_lastDownWindow = nullptr;
    InputEvent::Button m_lastDownButton = InputEvent::Button::Left;
    ULONGLONG m_lastDownTime = 0;
    uint32_t m_lastDownMadeAt = 0;
    POINT m_lastDownPos{0, 0};
    bool m_lastDownValid = false;

    HWND m_moveSize = nullptr;
    LRESULT m_moveSizeHit = HTNOWHERE;
    POINT m_moveSizeStart{0, 0};
    RECT m_moveSizeRect{0, 0, 0, 0};
};
