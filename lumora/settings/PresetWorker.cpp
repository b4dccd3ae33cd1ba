/*
 * Runs queued jobs on a single thread that the first Post starts and Stop ends. Post appends under
 * m_lock and Serve takes from the front, while m_stop is handed to the running job so it can end
 * early. A null m_thread means no thread is running, so a Post after Stop starts a fresh one.
 */
#include "lumora/settings/PresetWorker.h"

#include "lumora/foundation/AppLogFile.h"
#include "platform/base/Sync.h"
#include "platform/ui/WinUser.h"

#include <pthread.h>

CPresetWorker::CPresetWorker(std::vector<HANDLE> wakeOnStop) : m_wakeOnStop(std::move(wakeOnStop)) {}

CPresetWorker::~CPresetWorker() { Stop(); }

bool CPresetWorker::Post(Job job)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_jobs.push_back(std::move(job));
    }
    if (m_thread == nullptr) {
        // Cleared before the thread exists; otherwise a restart after Stop would quit at once.
        m_stop = false;
        m_quit = false;
        m_thread = CreateThread(nullptr, 0, &CPresetWorker::ThreadMain, this, 0, nullptr);
        if (m_thread == nullptr) {
            std::lock_guard<std::mutex> guard(m_lock);
            // The refused job must not stay queued, or a later successful Post would run it too.
            m_jobs.clear();
            CAppLogFile::GetInstance()->Print("the preset thread could not be started");
            return false;
        }
    }
    m_changed.notify_one();
    return true;
}

void CPresetWorker::Stop()
{
    if (m_thread == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_jobs.clear();
        m_quit = true;
        m_stop = true;
    }
    m_changed.notify_one();
    // Set after m_stop, so a job woken by its event already finds the stop flag true.
    for (HANDLE event : m_wakeOnStop)
        SetEvent(event);
    WaitPumpingSent(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
}

DWORD CPresetWorker::ThreadMain(LPVOID self)
{
    pthread_setname_np(pthread_self(), kThreadName);
    static_cast<CPresetWorker*>(self)->Serve();
    return 0;
}

void CPresetWorker::Serve()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_changed.wait(lock, [&] { return m_quit || !m_jobs.empty(); });
            if (m_quit)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs outside the lock, so Post can queue and Stop can raise its flags during a long job.
        job(m_stop);
    }
}
