#pragma once
// A DC of the whole window, frame included.
#include "platform/mfc/ClientDC.h"

class CWindowDC : public CClientDC {
public:
    explicit CWindowDC(CWnd* window) : CClientDC(window, true) {}
};
