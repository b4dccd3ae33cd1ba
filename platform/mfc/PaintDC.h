#pragma once
// The DC of a WM_PAINT handler: BeginPaint at construction, EndPaint at the end.
#include "platform/mfc/DC.h"
#include "platform/ui/WinUser.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd = nullptr;
};
