#pragma once
// A DC of a window's client area (GetDC), or of the whole window (GetWindowDC).
#include "platform/mfc/DC.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window, bool wholeWindow = false);
    ~CClientDC() override;

private:
    HWND m_hWnd = nullptr;
};
