/*
 * Brackets one paint cycle: BeginPaint supplies m_hDC, and EndPaint ends its use before it is
 * cleared.
 */
#include "platform/mfc/PaintDC.h"

#include "platform/mfc/Wnd.h"

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window != nullptr ? window->GetSafeHwnd() : nullptr)
{
    m_hDC = BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC()
{
    EndPaint(m_hWnd, &m_ps);
    m_hDC = nullptr;
}
