// The log-in worker: runs the steps on its own thread and passes each one to the
// window's notify center while the window's link holds.
#include "tarn/LoginDlg.h"
#include "tarn/LoginJob.h"

#include "platform/base/Sync.h"
#include "platform/soui/SNotifyCenter.h"
#include "tarn/LoginSteps.h"
#include "tarn/TarnConstants.h"
#include "tarn/TarnEvents.h"

using namespace SOUI;

namespace {

void PassStep(const LoginJob& job, int code)
{
    job.WhileLinked([code](HWND) {
        SNotifyCenter* center = SNotifyCenter::getSingletonPtr();
        if (center == nullptr)
            return;
        // Made without a sender: the window may go while the step waits in the queue.
        auto step = std::make_shared<LoginEventThread>(nullptr);
        step->idFrom = kLoginWindowId;
        step->nValue = code;
        center->FireEventAsync(step);
    });
}

} // namespace

void CLoginDlg::LoginWorker(const std::shared_ptr<LoginJob>& job, HANDLE stop)
{
    if (WaitForSingleObject(stop, 0) == WAIT_OBJECT_0)
        return;
    RunLoginSteps(*job, [&job](int code) { PassStep(*job, code); });
}
