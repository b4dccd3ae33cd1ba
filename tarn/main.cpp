// Tarn, the program the operator starts: it brings the console up behind its
// log-in window and ends from that window's Quit.
#include "tarn/TarnApp.h"
#include "tarn/ThreadObject.h"

namespace {

// Longer than a log-in's bounded requests, its retries and its pause together.
constexpr DWORD kLastWorkerWaitMs = 30000;

} // namespace

int main()
{
    CTarnApp app(nullptr);
    const int started = app.Start();
    if (started != 0)
        return started;
    const int result = app.Run();
    app.ShutDown();
    // The log-in window's end cancels its worker's requests and pause; a worker it
    // left to finish a settings write alone is not cut off by the end of the process.
    CThreadObject::WaitForThreads(kLastWorkerWaitMs);
    return result;
}
