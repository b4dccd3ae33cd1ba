#pragma once
// A radio box whose direct children follow its hover, pressed and selected bits
// (tag "radioex"), so pictures and texts inside it light up with it.
#include "tarn/SRadioBox2.h"

class SRadioEx : public SRadioBox2 {
    SOUI_CLASS_NAME(SRadioEx, SRadioBox2, L"radioex")
protected:
    void OnStateChanged(DWORD oldState, DWORD newState) override;
};
