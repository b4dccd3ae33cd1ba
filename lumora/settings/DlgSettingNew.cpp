// The settings window: its frame and splitter, and what its closing tells the
// main window.
#include "lumora/settings/DlgSettingNew.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/settings/AdvancedSettingsDlg.h"
#include "lumora/settings/DlgSettingLeft.h"
#include "lumora/settings/DlgSettingRight.h"
#include "lumora/walls/LumoraDlg.h"

BEGIN_MESSAGE_MAP(CDlgSettingNew, CDialog)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLumoraDlg* CDlgSettingNew::MainWindow()
{
    // Gives null when there is no main window or it is of another class, so callers test the
    // result.
    return dynamic_cast<CLumoraDlg*>(theApp.m_pMainWnd);
}

BOOL CDlgSettingNew::PreTranslateMessage(MSG* message)
{
    return CAdvancedSettingsDlg::FilterKeys(this, message);
}

CDlgSettingLeft* CDlgSettingNew::LeftView() const
{
    return m_splitter != nullptr ? dynamic_cast<CDlgSettingLeft*>(m_splitter->GetPane(0, 0)) : nullptr;
}

CDlgSettingRight* CDlgSettingNew::RightView() const
{
    return m_splitter != nullptr ? dynamic_cast<CDlgSettingRight*>(m_splitter->GetPane(0, 1)) : nullptr;
}

// Builds the frame, the splitter and both views while the window is being created, so they exist
// by the time OnInitDialog hands them its pointer. Returning -1 makes the creation of the window
// fail.
int CDlgSettingNew::OnCreate(CREATESTRUCT* create)
{
    if (CDialog::OnCreate(create) == -1)
        return -1;
    // The console ships no icon resources, so the class has none.
    const LPCWSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                                       static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)), nullptr);
    const CRect area(0, 0, create->cx, create->cy);
    m_frame = new CFrameWnd;
    if (!m_frame->Create(className, L"", WS_CHILD | WS_VISIBLE, area, this)) {
        delete m_frame;
        m_frame = nullptr;
        return -1;
    }
    m_frame->ShowWindow(SW_SHOW);
    m_splitter = new CSplitterWnd;
    CRect client;
    m_frame->GetClientRect(&client);
    // The chain stops at the first step that fails, and every failure shares the cleanup below.
    if (!m_splitter->CreateStatic(m_frame, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST) ||
        !m_splitter->CreateView(0, 0, RUNTIME_CLASS(CDlgSettingLeft), CSize(kLeftPaneWidth, client.Height()),
                                nullptr) ||
        !m_splitter->CreateView(0, 1, RUNTIME_CLASS(CDlgSettingRight),
                                CSize(client.Width() - kLeftPaneWidth, client.Height()), nullptr)) {
        m_frame->DestroyWindow();
        delete m_frame;
        m_frame = nullptr;
        delete m_splitter;
        m_splitter = nullptr;
        return -1;
    }
    return 0;
}

void CDlgSettingNew::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // Size messages can arrive while there is no frame to fit.
    if (m_frame == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_frame->MoveWindow(&client);
    m_frame->ShowWindow(SW_SHOW);
}

BOOL CDlgSettingNew::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(CLanguageTable::GetInstance()->Translate(L"UI_SETTING"));
    CRect client;
    GetClientRect(&client);
    // The frame was created with the size of the whole window, borders and title included; this
    // fits it to the client area.
    if (m_frame != nullptr)
        m_frame->MoveWindow(&client);
    // Until this pointer is set, the tree's selections post nothing to the right pane.
    if (CDlgSettingLeft* left = LeftView())
        left->SettingsWindow = this;
    if (CDlgSettingRight* right = RightView())
        right->SettingsWindow = this;
    return TRUE;
}

void CDlgSettingNew::OnDestroy()
{
    CLumoraDlg* main = MainWindow();
    int page = 0;
    if (main != nullptr) {
        main->PostMessage(UM_SETTINGS_CLOSED, 0, 0);
        // The failed connection is recognised by comparing the status line with the translated
        // message, so both must come from the same language entry.
        if (main->StatusText == CLanguageTable::GetInstance()->Translate(L"NOTIFY_CONN_CENTER_DEV_FAIL"))
            main->SettingButton.UserFlag = 1;
        page = main->WallHost.CurrentPage;
    }
    // Zeroed first, so that after SaveExclusionLists the three values speak for this closing
    // alone.
    CurrentGroupExcluded = 0;
    ReceiverGroupsChanged = 0;
    EncodersChanged = 0;
    // Must run while the views still exist, because the group rows are read as the window closes.
    SaveExclusionLists();
    // The views are cleared at once, but the change message is posted and handled later. It
    // carries the wall page read above and whether the current group was excluded.
    if (main != nullptr && (ReceiverGroupsChanged != 0 || EncodersChanged != 0)) {
        main->ClearViews();
        main->PostMessage(UM_SETTINGS_CHANGED, static_cast<WPARAM>(page), CurrentGroupExcluded);
    }

    // The frame takes the splitter and the views with it.
    if (m_frame != nullptr)
        m_frame->DestroyWindow();
    delete m_frame;
    m_frame = nullptr;
    delete m_splitter;
    m_splitter = nullptr;
    CDialog::OnDestroy();
}
