// The main window: construction, its messages and events, and the log-in window.
#include "tarn/MainDlg.h"

#include "lumora/vantry/LumoraExports.h"
#include "platform/soui/SApplication.h"
#include "platform/soui/SEdit.h"
#include "platform/soui/SNotifyCenter.h"
#include "platform/soui/SProgress.h"
#include "platform/soui/StockEvents.h"
#include "tarn/LoginDlg.h"
#include "tarn/TarnConstants.h"
#include "tarn/TarnEvents.h"
#include "tarn/TarnMessageBox.h"

using namespace SOUI;

CMainDlg::CMainDlg() : SHostWnd(L"LAYOUT:XML_MAINWND") {}

CMainDlg::~CMainDlg()
{
    // The console's window is a child of this one and must end while it exists.
    UninitLumora();
    // The log-in window must go while this window still exists, since it holds this window's
    // handle and sends LoginDoneMessage to it.
    m_pLoginDlg.reset();
    // The map's withdrawal takes its declarations with it.
    if (SNotifyCenter* center = SNotifyCenter::getSingletonPtr())
        center->UnregisterEventMap(SSubscriber(&CMainDlg::_HandleEvent, this));
    DestroyWindow();
}

int CMainDlg::GetID() const { return kMainWindowId; }

BOOL CMainDlg::_HandleEvent(EventArgs* evt)
{
    switch (evt->GetID()) {
    case ShowLoginEventNotify::EventID:
        // A show event that carries another window's id is left to other handlers.
        if (evt->idFrom != kMainWindowId)
            return FALSE;
        return OnEventNotify(evt) ? TRUE : FALSE;
    case EventCBSelChange::EventID:
        if (evt->nameFrom != L"cbx_lang")
            return FALSE;
        OnCbxLangChange(evt);
        return TRUE;
    case EventCmd::EventID:
        return OnCommand(evt->nameFrom);
    default:
        return FALSE;
    }
}

BOOL CMainDlg::OnCommand(const std::wstring& name)
{
    // Closing and logging out are the same action here: both lead back to the log-in window, where
    // the program's exit is.
    if (name == L"btn_close" || name == L"btn_logout")
        OnLogout();
    else if (name == L"btn_min")
        SendMessage(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else if (name == L"btn_max")
        SendMessage(m_hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    else if (name == L"btn_restore")
        SendMessage(m_hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    else if (name == L"btn_return")
        OnBtnReturn();
    else if (name == L"btn_set")
        OnBtnSet();
    else if (name == L"btn_submit_pwd")
        CLoginDlg::OnBtnSubmitPwd(this);
    else if (name == L"btn_submit_addr")
        OnBtnSubmitAddr();
    else
        return FALSE;
    return TRUE;
}

BOOL CMainDlg::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId)
{
    // The log-in window sends this from OnEventThread and waits in SendMessage until OnLoginDone
    // has returned.
    if (message == LoginDoneMessage) {
        OnLoginDone(result);
        return TRUE;
    }
    switch (message) {
    case WM_SIZE:
        OnSize(wParam);
        // FALSE leaves the message to further handling; only the two header buttons are switched
        // here.
        return FALSE;
    // Taken here so that the default handling does not destroy the window; a refused question
    // leaves everything as it was.
    case WM_CLOSE:
        OnLogout();
        result = 0;
        return TRUE;
    case WM_KEYDOWN:
        // The low word of lParam is the repeat count and the high word holds the flags; OnKeyDown
        // joins them again for the focused control.
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)),
                  HIWORD(static_cast<DWORD_PTR>(lParam)));
        result = 0;
        return TRUE;
    case WM_INITDIALOG: {
        // Until this is set, the settings handlers and the language choice do nothing with the
        // page. The log-in window is made from the queue, after this message has returned.
        m_layoutReady = 1;
        auto show = std::make_shared<ShowLoginEventNotify>(this);
        SNotifyCenter::getSingleton().FireEventAsync(show);
        result = 0;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void CMainDlg::OnSize(WPARAM type)
{
    SWindow* maximise = FindChildByName(L"btn_max");
    SWindow* restore = FindChildByName(L"btn_restore");
    if (maximise == nullptr || restore == nullptr)
        return;
    // Other size types, such as minimised, leave both buttons as they are.
    if (type == SIZE_MAXIMIZED) {
        restore->SetVisible(TRUE);
        maximise->SetVisible(FALSE);
    } else if (type == SIZE_RESTORED) {
        restore->SetVisible(FALSE);
        maximise->SetVisible(TRUE);
    }
}

void CMainDlg::OnLoginDone(LRESULT& result)
{
    // Each step runs only when the one before it succeeded. On a failure neither window is shown
    // or hidden, so the log-in window stays up and its sender gets 1.
    if (!BuildPageTabs() || !LoadWebPages() || !ShowLumoraPage()) {
        result = 1;
        return;
    }
    ShowWindow(SW_SHOW);
    // Hidden rather than destroyed: the log-in window's own handler is still waiting in
    // SendMessage further up the stack, and OnEventNotify uses the window again after a log-out.
    if (m_pLoginDlg != nullptr && ::IsWindow(m_hLoginWnd))
        m_pLoginDlg->ShowWindow(SW_HIDE);
    result = 0;
}

bool CMainDlg::OnEventNotify(EventArgs*)
{
    // The first show, and one after the window was destroyed, take the other branch and make it
    // anew.
    if (m_hLoginWnd != nullptr && ::IsWindow(m_hLoginWnd)) {
        for (const wchar_t* name : {L"zone_id", L"zone_pwd", L"txt_tip"}) {
            if (SWindow* control = m_pLoginDlg->FindChildByName(name))
                control->SetWindowText(L"");
        }
        // The button may still be disabled, because the final step that enables it can be dropped
        // once the progress has reached 100.
        if (SWindow* login = m_pLoginDlg->FindChildByName(L"btn_login"))
            login->EnableWindow(TRUE);
        if (auto* progress = m_pLoginDlg->FindChildByName2<SProgress>(L"prog_pre"))
            progress->SetValue(0);
        if (SWindow* info = m_pLoginDlg->FindChildByName(L"win_info"))
            info->SetVisible(FALSE);
        m_pLoginDlg->ShowWindow(SW_SHOW);
        ::SetForegroundWindow(m_hLoginWnd);
        ::FlashWindow(m_hLoginWnd, TRUE);
        // An address saved here since the log-in window last looked must reach its
        // candidates, as its own save does.
        auto check = std::make_shared<CheckParamEventNotify>(m_pLoginDlg.get());
        check->nValue = 1;
        SNotifyCenter::getSingleton().FireEventAsync(check);
    } else {
        m_pLoginDlg = std::make_unique<CLoginDlg>(m_hWnd);
        m_pLoginDlg->Create(m_hWnd);
        m_pLoginDlg->CenterWindow();
        // Sent directly, so the log-in window has handled it before it is sized and shown below.
        SendMessage(m_pLoginDlg->m_hWnd, WM_INITDIALOG, 0, 0);
        RECT desktop{};
        ::GetWindowRect(GetDesktopWindow(), &desktop);
        // The differences give the desktop's size, such as 1920 by 1080 for a rectangle from 0,0
        // to 1920,1080, so the log-in window covers it all and stays top-most.
        SetWindowPos(m_pLoginDlg->m_hWnd, HWND_TOPMOST, 0, 0, desktop.right - desktop.left,
                     desktop.bottom - desktop.top, SWP_SHOWWINDOW);
        m_hLoginWnd = m_pLoginDlg->m_hWnd;
    }
    // Hidden only after the log-in window is up, so the desktop is not left bare between the two.
    ShowWindow(SW_HIDE);
    return true;
}

void CMainDlg::OnLogout()
{
    const std::wstring question = SApplication::getSingleton().tr(L"exit the current zone", L"user");
    if (TarnMessageBox(question, L"", MB_OKCANCEL) != IDOK)
        return;
    // Posted, so the windows change only after the click or close message in hand is finished, by
    // the same path as at start.
    SNotifyCenter::getSingleton().FireEventAsync(std::make_shared<ShowLoginEventNotify>(this));
}
