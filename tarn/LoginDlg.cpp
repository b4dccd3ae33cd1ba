// The log-in window: construction, its messages and the header's buttons.
#include "tarn/LoginDlg.h"

#include "lumora/foundation/SettingsDocument.h"
#include "platform/soui/SApplication.h"
#include "platform/soui/SNotifyCenter.h"
#include "platform/soui/STabCtrl.h"
#include "platform/soui/StockEvents.h"
#include "tarn/AdminAuth.h"
#include "tarn/LoginJob.h"
#include "tarn/TarnConstants.h"
#include "tarn/TarnEvents.h"
#include "tarn/TarnMessageBox.h"

using namespace SOUI;

namespace {

// How long a closing window waits for its worker before leaving it to finish alone.
constexpr DWORD kLoginStopWaitMs = 1000;

} // namespace

CLoginDlg::CLoginDlg(HWND mainWnd) : SHostWnd(L"LAYOUT:XML_LOGINWND"), m_hMainWnd(mainWnd)
{
    SNotifyCenter& center = SNotifyCenter::getSingleton();
    center.RegisterEventMap(EventMap());
    center.addEvent(CheckParamEventNotify::EventID, L"on_event_notify", EventMap());
    auto check = std::make_shared<CheckParamEventNotify>(this);
    check->nValue = 1;
    center.FireEventAsync(check);
}

CLoginDlg::~CLoginDlg()
{
    SNotifyCenter* center = SNotifyCenter::getSingletonPtr();
    // The map's withdrawal takes its declarations with it.
    if (center != nullptr)
        center->UnregisterEventMap(EventMap());
    // The worker's requests and pause end at the cancel; one still inside a
    // settings write keeps its job and finishes alone, its later steps going nowhere.
    if (m_job)
        m_job->Cancel();
    StopThread(kLoginStopWaitMs);
    if (m_job)
        m_job->CutLink();
    DestroyWindow();
}

SSubscriber CLoginDlg::EventMap() { return SSubscriber(&CLoginDlg::_HandleEvent, this); }

int CLoginDlg::GetID() const { return kLoginWindowId; }

void CLoginDlg::FindLoginControls()
{
    for (const wchar_t* name : {L"zone_id", L"zone_pwd", L"btn_login", L"win_info", L"txt_tip", L"prog_pre"})
        FindChildByName2<SWindow>(name);
    m_controlsFound = 1;
}

BOOL CLoginDlg::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId)
{
    switch (message) {
    case WM_INITDIALOG: {
        RECT desktop{};
        ::GetWindowRect(GetDesktopWindow(), &desktop);
        MoveWindow(m_hWnd, 0, 0, desktop.right - desktop.left, desktop.bottom - desktop.top, TRUE);
        FindLoginControls();
        FocusLoginField();
        auto check = std::make_shared<CheckParamEventNotify>(this);
        check->nValue = 1;
        SNotifyCenter::getSingleton().FireEventAsync(check);
        result = 0;
        return TRUE;
    }
    case WM_SHOWWINDOW:
        // Shown again after a log-out, with its fields emptied: the caret is not left
        // where the last log-in typed.
        if (wParam != FALSE)
            FocusLoginField();
        return FALSE;
    case WM_CLOSE:
        OnBtnQuit();
        result = 0;
        return TRUE;
    case WM_KEYDOWN:
        // Enter acts on the visible page unless a control took it.
        if (wParam != VK_RETURN)
            return FALSE;
        if (!OnKeyEvent(message, wParam, lParam))
            OnEnter();
        result = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CLoginDlg::_HandleEvent(EventArgs* evt)
{
    // The notify center hands every window every event: only our own are ours.
    if (evt->GetID() == CheckParamEventNotify::EventID)
        return evt->idFrom == kLoginWindowId && OnEventNotify(evt) ? TRUE : FALSE;
    if (evt->GetID() == LoginEventThread::EventID)
        return evt->idFrom == kLoginWindowId && OnEventThread(evt) ? TRUE : FALSE;
    if (evt->GetID() == EventCBSelChange::EventID && evt->nameFrom == L"cbx_lang") {
        OnCbxLangChange(evt);
        return TRUE;
    }
    if (evt->GetID() != EventCmd::EventID)
        return FALSE;
    const std::wstring& name = evt->nameFrom;
    if (name == L"btn_quit")
        OnBtnQuit();
    else if (name == L"btn_return")
        OnBtnReturn();
    else if (name == L"btn_set")
        OnBtnSet();
    else if (name == L"btn_min")
        SendMessage(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else if (name == L"btn_login")
        OnBtnLogin();
    else if (name == L"btn_submit_pwd")
        OnBtnSubmitPwd(this);
    else if (name == L"btn_submit_addr")
        OnBtnSubmitAddr();
    else
        return FALSE;
    return TRUE;
}

void CLoginDlg::OnEnter()
{
    auto* pages = FindChildByName2<STabCtrl>(L"tab_switch");
    if (pages == nullptr)
        return;
    // Also while btn_login is disabled: a running log-in is left alone.
    if (pages->GetCurSel() == 0) {
        OnBtnLogin();
        return;
    }
    if (pages->GetCurSel() != 1)
        return;
    auto* settings = FindChildByName2<STabCtrl>(L"tab_setting");
    if (settings == nullptr)
        return;
    if (settings->GetCurSel() == 0)
        OnBtnSubmitAddr();
    else if (settings->GetCurSel() == 1)
        OnBtnSubmitPwd(this);
}

void CLoginDlg::OnBtnQuit()
{
    const std::wstring question = SApplication::getSingleton().tr(L"exit the current zone", L"user");
    if (TarnMessageBox(question, L"", MB_OKCANCEL) != IDOK)
        return;
    // Only this process ends: the loop returns 0 and the shut-down runs.
    DestroyWindow();
    PostQuitMessage(0);
}

void CLoginDlg::OnBtnSet()
{
    CAdminAuth check;
    if (check.DoModal() != IDOK)
        return;
    ShowHeaderButtons(true);
    if (!ControlsFound())
        return;
    CSettingsDocument::GetInstance()->Load(GetSettingsFolder());
    InitAddressPage(this);
    SelectPage(1);
}

void CLoginDlg::OnBtnReturn()
{
    ShowHeaderButtons(false);
    if (ControlsFound())
        SelectPage(0);
}

void CLoginDlg::ShowHeaderButtons(bool settings)
{
    for (const wchar_t* name : {L"btn_quit", L"btn_set", L"btn_min"}) {
        if (SWindow* button = FindChildByName(name))
            button->SetVisible(!settings);
    }
    if (SWindow* back = FindChildByName(L"btn_return"))
        back->SetVisible(settings);
}

void CLoginDlg::SelectPage(int page)
{
    if (auto* pages = FindChildByName2<STabCtrl>(L"tab_switch"))
        pages->SetCurSel(page);
}
