// The log-in page's handlers: the candidates, the log-in button and the steps
// that the worker reports.
#include "tarn/LoginDlg.h"
#include "tarn/LoginJob.h"

#include "lumora/foundation/SettingsDocument.h"
#include "platform/soui/SApplication.h"
#include "platform/soui/SLogManager.h"
#include "platform/soui/SNotifyCenter.h"
#include "platform/soui/SProgress.h"
#include "tarn/LoginSteps.h"
#include "tarn/SettingsProblemNotice.h"
#include "tarn/TarnConstants.h"
#include "tarn/TarnEvents.h"
#include "tarn/TarnMessageBox.h"

#include <algorithm>

using namespace SOUI;

bool CLoginDlg::OnEventNotify(EventArgs*)
{
    FindLoginControls();
    // Cleared before the address check, so that an emptied `IP` cannot leave the previous server's
    // candidates for the log-in button to probe.
    m_candidates.clear();
    const SettingsValues values = CSettingsDocument::GetInstance()->GetValues();
    if (values.IP.empty()) {
        TarnNotice(L"control server address empty");
        return true;
    }
    m_candidates = BuildServerCandidates(values);
    return true;
}

void CLoginDlg::FocusLoginField()
{
    auto* zone = FindChildByName2<SWindow>(L"zone_id");
    // With no `zone_id` control both pointers end up null and the focus stays where it is.
    SWindow* field = zone != nullptr && !zone->GetWindowText().empty() ? FindChildByName2<SWindow>(L"zone_pwd") : zone;
    if (field != nullptr)
        field->SetFocus();
}

void CLoginDlg::OnBtnLogin()
{
    auto* zone = FindChildByName2<SWindow>(L"zone_id");
    auto* password = FindChildByName2<SWindow>(L"zone_pwd");
    // Each press fills a job of its own. It becomes `m_job` only after the running-thread check,
    // so a press during a log-in cannot replace the job whose progress OnEventThread reads.
    auto job = std::make_shared<LoginJob>();
    job->ZoneId = zone != nullptr ? zone->GetWindowText() : std::wstring();
    if (job->ZoneId.empty()) {
        TarnNotice(L"zone id empty");
        return;
    }
    job->Password = password != nullptr ? password->GetWindowText() : std::wstring();
    // The result is an index into `m_candidates`; a negative one means that there is none to use
    // and must be turned away before the cast to size_t.
    const int chosen = ProbeServerCandidates(m_candidates);
    if (chosen < 0) {
        TarnNotice(L"server is online");
        return;
    }
    job->ServerAddress = m_candidates[static_cast<size_t>(chosen)].address;
    if (SWindow* button = FindChildByName(L"btn_login"))
        button->EnableWindow(FALSE);
    if (SWindow* info = FindChildByName(L"win_info"))
        info->SetVisible(TRUE);
    // A log-in already under way keeps its own copies and progress: this one ends here.
    if (IsThreadRunning())
        return;
    // Registered before the worker starts, since its first step may be posted as soon as it runs.
    SNotifyCenter::getSingleton().addEvent(LoginEventThread::EventID, L"on_event_thread", EventMap());
    // The link and `m_job` must both be set before StartThread: PassStep drops the steps of an
    // unlinked job, and ThreadBody hands `m_job` to the worker.
    job->Link(m_hWnd);
    m_job = job;
    if (!StartThread()) {
        SLogManager::Info(L"log-in worker could not start");
        if (SWindow* button = FindChildByName(L"btn_login"))
            button->EnableWindow(TRUE);
        return;
    }
    LoginEventThread begin(this);
    begin.nValue = LoginStepBegin;
    SNotifyCenter::getSingleton().FireEventSync(&begin);
}

std::function<void(HANDLE stop)> CLoginDlg::ThreadBody()
{
    // The shared pointer is captured by value, so the worker keeps its own job even when `m_job`
    // is replaced later.
    return [job = m_job](HANDLE stop) { LoginWorker(job, stop); };
}

bool CLoginDlg::OnEventThread(EventArgs* evt)
{
    const int code = static_cast<LoginEventThread*>(evt)->nValue;
    const auto step = std::find_if(LoginStepTexts.begin(), LoginStepTexts.end(),
                                   [code](const LoginStepText& entry) { return entry.code == code; });
    if (step == LoginStepTexts.end())
        return false;
    const std::wstring text = SApplication::getSingleton().tr(step->text, L"user");
    if (code == LoginStepUserAuthFailed || code == LoginStepGetInfoFailed || code == LoginStepEnd) {
        if (SWindow* button = FindChildByName(L"btn_login"))
            button->EnableWindow(TRUE);
    }
    if (!text.empty()) {
        if (SWindow* tip = FindChildByName(L"txt_tip"))
            tip->SetWindowText(text);
    }
    // This is the progress as it stands now, not as it stood when the step was posted. A queued
    // LoginStepGetInfoSuccess, posted at 80, may already read 100 and finish the log-in here.
    const int progress = m_job ? m_job->Progress.load() : 0;
    if (progress <= 100) {
        if (auto* bar = FindChildByName2<SProgress>(L"prog_pre"))
            bar->SetValue(progress);
    }
    // This failure leaves the progress at 60, so the branch for 100 below is not taken and the
    // save problem has to be named here.
    if (code == LoginStepGetInfoFailed)
        ReportZoneLoginSaveProblem();
    if (progress == 100) {
        // Steps of this log-in still queued are dropped: the main window hears once.
        SNotifyCenter::getSingleton().removeEvent(LoginEventThread::EventID, EventMap());
        ReportZoneLoginSaveProblem();
        ::SendMessage(m_hMainWnd, LoginDoneMessage, 0, 0);
    }
    return true;
}

// At the log-in's end, so that its box does not stand among the steps still coming.
void CLoginDlg::ReportZoneLoginSaveProblem()
{
    if (!m_job)
        return;
    const SettingsWriteProblem problem = m_job->SaveProblem();
    if (problem.cause == SettingsWriteProblem::Cause::None)
        return;
    // Emptied before the box, so a second call finds Cause::None and returns.
    m_job->SetSaveProblem({});
    SettingsProblemNotice(L"zone login not saved", problem);
}
