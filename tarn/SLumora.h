#pragma once
// The place of the console's window on the local page (tag "lumora"): it draws
// nothing, so whatever lies behind it shows; the console's own window covers it.
#include "platform/soui/SWindow.h"

class SLumora : public SOUI::SWindow {
    SOUI_CLASS_NAME(SLumora, SOUI::SWindow, L"lumora")
public:
    BOOL ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};
