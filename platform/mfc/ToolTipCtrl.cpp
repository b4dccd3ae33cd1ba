/*
 * Creates a topmost popup tooltip window and registers tools with it by message.
 */
#include "platform/mfc/ToolTipCtrl.h"

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, L"", WS_POPUP | style, 0, 0, 0, 0,
                    parent != nullptr ? parent->m_hWnd : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* window, const std::wstring& text)
{
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = window != nullptr ? window->m_hWnd : nullptr;
    // The field is not const, hence the cast; it points into the caller's string for the length of
    // the send.
    info.lpszText = const_cast<wchar_t*>(text.c_str());
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}
