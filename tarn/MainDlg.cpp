#include "tarn/MainDlg.h"

#include "platform/soui/SEdit.h"
#include "platform/soui/SNotifyCenter.h"
#include "platform/soui/SProgress.h"
#include "tarn/LoginDlg.h"
#include "tarn/TarnConstants.h"
#include "tarn/TarnEvents.h"

using namespace SOUI;

CMainDlg::CMainDlg() : SHostWnd(L"LAYOUT:XML_MAINWND") {}

CMainDlg::~CMainDlg()
{
    m_pLoginDlg.reset();
    if (SNotifyCenter* center = SNotifyCenter::getSingletonPtr()) {
        center->removeEvent(ShowLoginEventNotify::EventID);
        center->UnregisterEventMap(SSubscriber(&CMainDlg::_HandleEvent, this));
    }
    DestroyWindow();
}

int CMainDlg::GetID() const { return kMainWindowId; }

BOOL CMainDlg::_HandleEvent(EventArgs* evt)
{
    if (evt->GetID() == ShowLoginEventNotify::EventID) {
        if (evt->idFrom != kMainWindowId)
            return FALSE;
        return OnEventNotify(evt) ? TRUE : FALSE;
    }
    return FALSE;
}

BOOL CMainDlg::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    m_layoutReady = 1;
    auto show = std::make_shared<ShowLoginEventNotify>(this);
    SNotifyCenter::getSingleton().FireEventAsync(show);
    result = 0;
    return TRUE;
}

bool CMainDlg::OnEventNotify(EventArgs*)
{
    if (m_hLoginWnd != nullptr && ::IsWindow(m_hLoginWnd)) {
        for (const wchar_t* name : {L"zone_id", L"zone_pwd", L"txt_tip"}) {
            if (SWindow* control = m_pLoginDlg->FindChildByName(name))
                control->SetWindowText(L"");
        }
        if (SWindow* login = m_pLoginDlg->FindChildByName(L"btn_login"))
            login->EnableWindow(TRUE);
        if (auto* progress = m_pLoginDlg->FindChildByName2<SProgress>(L"prog_pre"))
            progress->SetValue(0);
        if (SWindow* info = m_pLoginDlg->FindChildByName(L"win_info"))
            info->SetVisible(FALSE);
        m_pLoginDlg->ShowWindow(SW_SHOW);
    } else {
        m_pLoginDlg = std::make_unique<CLoginDlg>(m_hWnd);
        m_pLoginDlg->Create(m_hWnd);
        m_pLoginDlg->CenterWindow();
        SendMessage(m_pLoginDlg->m_hWnd, WM_INITDIALOG, 0, 0);
        RECT desktop{};
        ::GetWindowRect(GetDesktopWindow(), &desktop);
        SetWindowPos(m_pLoginDlg->m_hWnd, HWND_TOPMOST, 0, 0, desktop.right - desktop.left,
                     desktop.bottom - desktop.top, SWP_SHOWWINDOW);
        m_hLoginWnd = m_pLoginDlg->m_hWnd;
    }
    ShowWindow(SW_HIDE);
    return true;
}
