#pragma once
// The message-box dialog base. Its layout holds "msgtitle" (the caption), "msgtext"
// (the text), a tab control "btnSwitch" whose pages 0, 1 and 2 hold one, two and
// three buttons "button1st", "button2nd", "button3rd", and optionally "msgicon".
// MessageBox shows it modally for a Windows message-box type and returns the id
// of the button pressed. Subclasses change the icon (OnSetIcon) and the button
// texts (OnGetButtonText: empty keeps the translated default name).
#include "platform/soui/SHostDialog.h"

namespace SOUI {

class SMessageBoxImpl : public SHostDialog {
    SOUI_CLASS_NAME(SMessageBoxImpl, SHostDialog, L"messagebox")
public:
    explicit SMessageBoxImpl(const std::wstring& layoutName = L"LAYOUT:XML_MESSAGEBOXWND")
        : SHostDialog(layoutName)
    {
    }

    int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

    struct Button {
        int id;
        const wchar_t* name;
    };
    // The buttons of a type's low four bits, in order; empty for an unknown type.
    static std::vector<Button> ButtonsOf(UINT type);

    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    BOOL _HandleEvent(EventArgs* evt) override;

protected:
    // Fills the box for the request: buttons, texts, icon.
    virtual BOOL OnInitDialog();
    // The icon by the type bits 0xF0; true when shown. The default shows "msgicon"'s
    // state 0 to 3 (error, question, warning, information) and hides it otherwise.
    virtual BOOL OnSetIcon(UINT iconType);
    virtual std::wstring OnGetButtonText(int id) { return L""; }

    std::wstring m_text;
    std::wstring m_caption;
    UINT m_type = 0;
};

} // namespace SOUI
