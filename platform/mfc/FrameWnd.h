#pragma once
// A frame window: it keeps its pane window (the child with the first pane id)
// over its whole client area.
#include "platform/mfc/RuntimeClass.h"
#include "platform/mfc/Wnd.h"

constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CFrameWnd : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent = nullptr,
                LPCWSTR menuName = nullptr, DWORD exStyle = 0, CCreateContext* context = nullptr);
    virtual void RecalcLayout();

protected:
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
