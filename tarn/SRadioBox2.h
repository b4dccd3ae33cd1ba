#pragma once
// A radio box with an icon (tag "radio2"): its own skin over the whole box, the
// icon skin at "iconPos", the text moved right by "textOffset". It has no factory
// of its own; SRadioEx builds on it.
#include "platform/soui/SRadioBox.h"

class SRadioBox2 : public SOUI::SRadioBox {
    SOUI_CLASS_NAME(SRadioBox2, SOUI::SRadioBox, L"radio2")
public:
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;
    BOOL ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    SIZE GetDesiredSize(int width = -1, int height = -1) override;

private:
    void PaintBox(SOUI::IRenderTarget* rt);

    SOUI::SSkinObjBase* m_pIcon = nullptr;
    POINT m_ptIcon{0, 0};
    int m_nTextOffset = 0;
};
