/*
 * Fills a dialog layout for a message-box type and returns the pressed button's id. MessageBox
 * stores the request and enters the modal loop, whose WM_INITDIALOG leads to OnInitDialog. That
 * step gives the layout's buttons their ids, and _HandleEvent later ends the dialog with the id of
 * the button that fired the command.
 */
#include "platform/soui/SMessageBoxImpl.h"

#include "platform/soui/SImageWnd.h"
#include "platform/soui/STabCtrl.h"
#include "platform/soui/StockEvents.h"
#include "platform/ui/controls/Controls.h"

namespace SOUI {

// The list's length picks the layout page and its order the button positions. Type 0x24 has low
// bits 4 and so gives yes, then no.
std::vector<SMessageBoxImpl::Button> SMessageBoxImpl::ButtonsOf(UINT type)
{
    switch (type & 0x0F) {
    case 0:
        return {{IDOK, L"ok"}};
    case 1:
        return {{IDOK, L"ok"}, {IDCANCEL, L"cancel"}};
    case 2:
        return {{IDABORT, L"abort"}, {IDRETRY, L"retry"}, {IDIGNORE, L"ignore"}};
    case 3:
        return {{IDYES, L"yes"}, {IDNO, L"no"}, {IDCANCEL, L"cancel"}};
    case 4:
        return {{IDYES, L"yes"}, {IDNO, L"no"}};
    case 5:
        return {{IDRETRY, L"retry"}, {IDCANCEL, L"cancel"}};
    default:
        return {};
    }
}

int SMessageBoxImpl::MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)
{
    // The request must be stored before DoModal, because OnInitDialog reads it while that call is
    // running.
    m_text = text;
    m_caption = caption;
    m_type = type;
    return static_cast<int>(DoModal(owner));
}

BOOL SMessageBoxImpl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           LRESULT& result, DWORD mapId)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    result = OnInitDialog();
    return TRUE;
}

BOOL SMessageBoxImpl::_HandleEvent(EventArgs* evt)
{
    // IDOK to IDNO is 1 to 7, which covers every id ButtonsOf hands out; a command with another id
    // leaves the dialog open.
    if (evt->GetID() != EventCmd::EventID || evt->idFrom < IDOK || evt->idFrom > IDNO)
        return FALSE;
    EndDialog(evt->idFrom);
    return TRUE;
}

BOOL SMessageBoxImpl::OnInitDialog()
{
    static const wchar_t* const kNames[] = {L"button1st", L"button2nd", L"button3rd"};
    const std::vector<Button> buttons = ButtonsOf(m_type);
    if (auto* pages = FindChildByName2<STabCtrl>(L"btnSwitch")) {
        // Pages count from 0, so three buttons select page 2.
        pages->SetCurSel(buttons.empty() ? -1 : static_cast<int>(buttons.size()) - 1);
        SWindow* page = pages->GetItem(pages->GetCurSel());
        for (size_t i = 0; page != nullptr && i < buttons.size(); ++i) {
            SWindow* button = page->FindChildByName(kNames[i]);
            if (button == nullptr)
                continue;
            button->SetID(buttons[i].id);
            const std::wstring own = OnGetButtonText(buttons[i].id);
            button->SetWindowText(own.empty() ? tr(buttons[i].name) : own);
        }
    }
    if (SWindow* title = FindChildByName(L"msgtitle"))
        title->SetWindowText(m_caption);
    if (SWindow* text = FindChildByName(L"msgtext"))
        text->SetWindowText(m_text);
    OnSetIcon(m_type & 0xF0);
    return TRUE;
}

BOOL SMessageBoxImpl::OnSetIcon(UINT iconType)
{
    // Most layouts have no icon: its absence is no fault worth a log line.
    SWindow* found = FindChildByName(L"msgicon");
    // The class test is what makes the cast below valid.
    if (found == nullptr || !found->IsClass(SImageWnd::GetClassName()))
        return FALSE;
    auto* icon = static_cast<SImageWnd*>(found);
    // 0x10 gives index 0 and 0x40 gives 3; no icon bits give -1, which hides the icon.
    const int index = static_cast<int>(iconType >> 4) - 1;
    const bool shown = index >= 0 && index <= 3;
    if (shown)
        icon->SetIcon(index);
    icon->SetVisible(shown);
    return shown;
}

} // namespace SOUI
