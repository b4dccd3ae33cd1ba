/*
 * Creates the frame and stretches its pane over the client area whenever the size changes. OnSize
 * goes through the virtual RecalcLayout, so a derived frame can replace the layout.
 */
#include "platform/mfc/FrameWnd.h"

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CFrameWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, LPCWSTR,
                       DWORD exStyle, CCreateContext*)
{
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr, nullptr);
}

void CFrameWnd::RecalcLayout()
{
    const HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST));
    // A frame can be sized before its pane exists; there is then nothing to lay out.
    if (pane == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    ::MoveWindow(pane, 0, 0, client.Width(), client.Height(), TRUE);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}
