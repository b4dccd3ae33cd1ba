#pragma once
// The text and password field of Tarn's forms (tag "smart_im_edit"): the edit whose
// cue text is redrawn as the focus comes and goes, and which starts the touch
// keyboard when it takes the focus on a Tablet PC.
#include "platform/soui/SEdit.h"

class SmartIMEdit : public SOUI::SEdit {
    SOUI_CLASS_NAME(SmartIMEdit, SOUI::SEdit, L"smart_im_edit")
public:
    BOOL ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    static void StartTouchKeyboard();
};
