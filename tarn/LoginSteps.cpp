#include "tarn/LoginSteps.h"

#include "tarn/LoginDlg.h"
#include "tarn/PageList.h"

#include <chrono>
#include <thread>

void RunLoginSteps(LoginJob& job, const std::function<void(int step)>& report)
{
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
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    step(60, LoginStepGetInfo);
    if (!FetchZonePages(job.ZoneId)) {
        step(-1, LoginStepGetInfoFailed);
        return;
    }
    step(80, LoginStepGetInfoSuccess);
    step(100, LoginStepEnd);
}
