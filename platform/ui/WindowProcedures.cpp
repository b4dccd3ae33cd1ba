/*
 * Looks up and calls a window's procedure, and computes the client rectangle inside a default
 * frame.
 */
#include "platform/ui/WindowProcedures.h"

#include "platform/ui/WindowTree.h"

LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = nullptr;
    {
        auto& tree = WindowTree::Instance();
        std::lock_guard<std::recursive_mutex> lock(tree.Mutex());
        Window* found = tree.Get(window);
        if (found == nullptr)
            return 0;
        // Copied so that the call below runs with the lock released.
        procedure = found->procedure;
    }
    return procedure != nullptr ? procedure(window, message, wParam, lParam)
                                : DefWindowProcW(window, message, wParam, lParam);
}

RECT DefaultClientRect(DWORD style, const RECT& windowRect)
{
    int frame = 0;
    // WS_CAPTION contains WS_DLGFRAME and WS_BORDER, so a captioned window without WS_THICKFRAME
    // gets the dialog frame.
    if (style & WS_THICKFRAME)
        frame = GetSystemMetrics(SM_CXFRAME);
    else if (style & WS_DLGFRAME)
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        frame = GetSystemMetrics(SM_CXBORDER);
    const int caption = (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
    RECT client{windowRect.left + frame, windowRect.top + frame + caption, windowRect.right - frame,
                windowRect.bottom - frame};
    // Width 6 with frame 4 gives left 4 and right 2; clamping makes that empty, not inverted.
    if (client.right < client.left)
        client.right = client.left;
    if (client.bottom < client.top)
        client.bottom = client.top;
    return client;
}
