#pragma once
// The popup that shows a combo view's list while it is dropped down. Esc, losing
// the activation, or a close request close it through its combo view, which takes
// its list back first.
#include "platform/soui/SHostWnd.h"

namespace SOUI {

class SComboView;

class SDropDownWnd : public SHostWnd {
    SOUI_CLASS_NAME(SDropDownWnd, SHostWnd, L"dropdownwnd")
public:
    explicit SDropDownWnd(SComboView* owner) : m_owner(owner) {}
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    void OnKitClose() override;
    void OnUnconsumedKey(UINT key) override;

private:
    SComboView* m_owner;
};

} // namespace SOUI
