// The log-in's user check: proves the zone id and password to the chosen control
// server and keeps them in the settings file.
#include "tarn/LoginDlg.h"
#include "tarn/LoginJob.h"

#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserCheckUrl.h"

namespace tarn {
// Shared by every user check of the process and never restored.
int VerifyRetryBudget = 3;
} // namespace tarn

bool CLoginDlg::VerifyPassword(LoginJob& job)
{
    if (job.ZoneId.empty())
        return false;
    const std::string zoneId = WideToUtf8(job.ZoneId);
    const std::string password = WideToUtf8(job.Password);
    std::string url;
    // The URL carries the password's digest: it is never logged.
    if (!BuildUserCheckUrl(WideToAnsi(job.ServerAddress), zoneId, password, url))
        return false;
    if (!SendUserCheck(url, tarn::VerifyRetryBudget, &job.Cancelled()))
        return false;
    CSettingsDocument* settings = CSettingsDocument::GetInstance();
    ServerLoginRecord record;
    record.IP = WideToUtf8(settings->GetValues().IP);
    record.ZoneID = zoneId;
    record.ZonePwd = password;
    // A failed save does not fail the check (the server said yes); the window
    // names its cause when the log-in ends.
    SettingsWriteProblem problem;
    if (settings->SetZoneLogin(record, &problem) != 1)
        job.SetSaveProblem(problem);
    return true;
}
