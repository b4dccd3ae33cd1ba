#pragma once
// One octet of an address control (tag "ipedit"): digits only, three at most; a
// "." or a third digit moves to the next octet. While an octet has the focus the
// host window's input method is detached; leaving it puts it back and turns a
// value above 255 into "255". On a Tablet PC the focus starts the touch keyboard.
#include "platform/soui/SEdit.h"
#include "platform/ui/Imm.h"

class SEditIP : public SOUI::SEdit {
    SOUI_CLASS_NAME(SEditIP, SOUI::SEdit, L"ipedit")
public:
    BOOL ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void FocusNextOctet();
    static void StartTouchKeyboard();

    HIMC m_hIMC = nullptr;
    bool m_imcSaved = false;
};
