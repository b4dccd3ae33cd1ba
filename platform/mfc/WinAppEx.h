#pragma once
// The extended application class: the same object; the smart-update flag of the
// resources has nothing to act on here.
#include "platform/mfc/WinApp.h"

class CWinAppEx : public CWinApp {
public:
    explicit CWinAppEx(BOOL resourceSmartUpdate = FALSE) : m_bResourceSmartUpdate(resourceSmartUpdate) {}

    BOOL m_bResourceSmartUpdate;
};
