#pragma once
// Decides what paints next on the UI thread and runs the painting messages.
#include "platform/ui/WinUser.h"

class PaintScheduler {
public:
    // The next window with something to paint (its frame is painted on the way);
    // null when all is painted.
    static HWND NextToPaint();
    // Paints the window and its descendants now.
    static void PaintNow(HWND window);
    // Runs WM_PAINT for the window; what its handler leaves unpainted is validated
    // so that a handler that never paints cannot spin the loop.
    static LRESULT DispatchPaint(const MSG& message);
    // Gives the backend the damaged parts of every surface.
    static void Present();
};
