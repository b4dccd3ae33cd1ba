#pragma once
// The settings window (template 156): a member of the main window, shown modally
// each time. Each showing builds a child frame holding a static splitter with the
// page tree (CDlgSettingLeft) and the page area (CDlgSettingRight); the two views
// reach each other only through this window. Closing saves the exclusion lists of
// the group page that is open and tells the main window what changed.
#include "platform/mfc/Afx.h"

class CDlgSettingLeft;
class CDlgSettingRight;
class CLumoraDlg;

class CDlgSettingNew : public CDialog {
public:
    static constexpr UINT kTemplateId = 156;
    static constexpr int kLeftPaneWidth = 300;

    CDlgSettingNew() : CDialog(kTemplateId) {}

    BOOL PreTranslateMessage(MSG* message) override;

    // Fills the exclusion lists from the group page that is open and stores them
    // when the main window is connected; sets the three result flags. Always 1.
    int SaveExclusionLists();

    // The console's main window, which owns this one; null when there is none.
    static CLumoraDlg* MainWindow();

    // The views of the open window, else null.
    CDlgSettingLeft* LeftView() const;
    CDlgSettingRight* RightView() const;

    int CurrentGroupExcluded = 0;
    int ReceiverGroupsChanged = 0;
    int EncodersChanged = 0;

protected:
    BOOL OnInitDialog() override;
    int OnCreate(CREATESTRUCT* create);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SaveReceiverGroups();
    void SaveEncoders();

    CFrameWnd* m_frame = nullptr;
    CSplitterWnd* m_splitter = nullptr;
};
