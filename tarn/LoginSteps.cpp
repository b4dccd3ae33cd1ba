/*
 * Runs one log-in straight through on the calling thread, ending at the first failure or cancel,
 * and knows its listener only as a callback.
 */
#include "tarn/LoginSteps.h"

#include "tarn/LoginDlg.h"
#include "tarn/PageList.h"

#include <chrono>

void RunLoginSteps(LoginJob& job, const std::function<void(int step)>& report)
{
    // A negative progress keeps the last value: when the page list fails, the job stays at 60.
    const auto step = [&](int progress, int code) {
        if (progress >= 0)
            job.Progress = progress;
        report(code);
    };
    step(10, LoginStepUserAuthBegin);
    if (!CLoginDlg::VerifyPassword(job)) {
        step(-1, LoginStepUserAuthFailed);
        return;
    }
    step(50, LoginStepUserAuthSuccess);
    // The log-in's fixed pause between the check and the page list.
    if (!job.Pause(std::chrono::milliseconds(1000)))
        return;
    step(60, LoginStepGetInfo);
    if (!FetchZonePages(job.ZoneId, &job.Cancelled())) {
        step(-1, LoginStepGetInfoFailed);
        return;
    }
    step(80, LoginStepGetInfoSuccess);
    step(100, LoginStepEnd);
}
