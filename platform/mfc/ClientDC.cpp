/*
 * Gets a window's DC in the constructor and gives it back, with the same window handle, in the
 * destructor.
 */
#include "platform/mfc/ClientDC.h"

#include "platform/mfc/Wnd.h"

CClientDC::CClientDC(CWnd* window, bool wholeWindow) : m_hWnd(window != nullptr ? window->GetSafeHwnd() : nullptr)
{
    m_hDC = wholeWindow ? GetWindowDC(m_hWnd) : GetDC(m_hWnd);
}

CClientDC::~CClientDC()
{
    ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}
