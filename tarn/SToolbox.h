#pragma once
// An image button with an icon above its centre and a text below it (tag "toolbox").
// The offsets are fixed: icon (0, -8), text (0, 18) from the centre.
#include "platform/soui/SImageButton.h"

class SToolbox : public SOUI::SImageButton {
    SOUI_CLASS_NAME(SToolbox, SOUI::SImageButton, L"toolbox")
public:
    SToolbox();
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;
    BOOL ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void PaintToolbox(SOUI::IRenderTarget* rt);

    SOUI::SSkinObjBase* m_pIcon = nullptr;
    std::wstring m_strText;
    POINT m_ptIcon{0, -8};
    POINT m_ptText{0, 18};
};
