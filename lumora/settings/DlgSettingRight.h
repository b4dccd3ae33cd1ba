#pragma once
// The page area of the settings window (form view of template 158). It holds at
// most one page, made on request and destroyed when a page of another kind is
// asked for or the window closes.
#include "platform/mfc/Afx.h"

class CAdvancedSettingsDlg;
class CDlgConnSetting;
class CDlgRXEnviron;
class CDlgSettingNew;
class CDlgTXEnviron;
class CDlgVersion;

class CDlgSettingRight : public CFormView {
    DECLARE_DYNCREATE(CDlgSettingRight)

public:
    static constexpr UINT kTemplateId = 158;
    static constexpr int kGroupPageTop = 20;

    CDlgSettingRight() : CFormView(kTemplateId) {}
    ~CDlgSettingRight() override;

    void OnInitialUpdate() override;
    void ShowConnPage(int page);
    void ShowVersionPage();
    void ShowAdvancedPage(int page);
    void ShowRxGroupPage();
    void ShowTxGroupPage();
    void DestroyPages();

    CDlgConnSetting* ConnPage = nullptr;
    CDlgVersion* VersionPage = nullptr;
    CAdvancedSettingsDlg* AdvancedPage = nullptr;
    CDlgRXEnviron* RxGroupPage = nullptr;
    CDlgTXEnviron* TxGroupPage = nullptr;
    CDlgSettingNew* SettingsWindow = nullptr;

protected:
    LRESULT OnShowConnectionPage(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowVersionPage(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowAdvancedPage(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowRxGroupPage(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowTxGroupPage(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // At the view's origin, unchanged in size, shown; the scroll sizes follow it.
    void PlacePage(CDialog& page);
    // At x 0, y 20 with the view's client size, shown.
    void PlaceGroupPage(CDialog& page);
};
