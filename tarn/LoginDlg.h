#pragma once
// The log-in window: the zone's log-in page, the settings page behind the settings
// password, and the program's only exit. Its window id is 2000; it acts on the
// notify center's events only when they carry that id. UI thread only.
#include "platform/soui/SHostWnd.h"
#include "tarn/ServerProbe.h"
#include "tarn/ThreadObject.h"

#include <memory>
#include <vector>

struct LoginJob;

class CLoginDlg : public SOUI::SHostWnd, public CThreadObject {
public:
    // `mainWnd` is the window that made it.
    explicit CLoginDlg(HWND mainWnd);
    ~CLoginDlg() override;

    int GetID() const override;
    BOOL _HandleEvent(SOUI::EventArgs* evt) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    void FindLoginControls();
    bool ControlsFound() const { return m_controlsFound != 0; }
    // Puts the caret where a log-in starts: the zone id while it is empty, else the password.
    void FocusLoginField();

    // --- Buttons of the header
    // Asks, and on OK ends Tarn: the window goes and the message loop ends with 0.
    void OnBtnQuit();
    // The settings page, behind the settings-password check.
    void OnBtnSet();
    void OnBtnReturn();

    // --- The settings page, on whichever host holds it (the main window too)
    // Fills the page from the settings document.
    static void InitAddressPage(SOUI::SWindow* host);
    static void OnBtnSubmitPwd(SOUI::SWindow* host);
    void OnCbxLangChange(SOUI::EventArgs* evt);
    void OnBtnSubmitAddr();

    // --- The log-in
    // Rebuilds the server candidates from the settings; an empty `IP` gives none and a box.
    bool OnEventNotify(SOUI::EventArgs* evt);
    // Probes the candidates and, when one answers and no log-in runs, starts one on
    // its worker with copies of the zone id and password.
    void OnBtnLogin();
    // Shows one step of the log-in; false for a code without a text.
    bool OnEventThread(SOUI::EventArgs* evt);
    // The worker's body: the steps of one log-in, passed on through the job's link.
    static void LoginWorker(const std::shared_ptr<LoginJob>& job, HANDLE stop);

    // The user check of one log-in, on its worker: true when the server accepted the
    // job's zone id and password, which then go to the settings file under `IP`;
    // what kept them from the file is left in the job.
    static bool VerifyPassword(LoginJob& job);

protected:
    std::function<void(HANDLE stop)> ThreadBody() override;

private:
    // This window's event map with the notify center; its declarations go with it.
    SOUI::SSubscriber EventMap();
    void SelectPage(int page);
    void ShowHeaderButtons(bool settings);
    void OnEnter();
    // Names, once, what kept the last log-in's zone log-in from the settings file.
    void ReportZoneLoginSaveProblem();

    HWND m_hMainWnd = nullptr;
    int m_controlsFound = 0;
    std::vector<ServerCandidate> m_candidates;
    // The log-in that runs or ran last; its worker holds a share of it.
    std::shared_ptr<LoginJob> m_job;
};
