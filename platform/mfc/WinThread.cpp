/*
 * Runs a procedure on its own thread behind a gate, the event m_resume. CreateThread makes the
 * gate before the thread, and the thread waits there until CreateThread or ResumeThread opens it.
 * With m_bAutoDelete set, the object may be gone at any time after that, so the creator must
 * finish with it first.
 */
#include "platform/mfc/WinThread.h"

#include "platform/base/Sync.h"

#include <cstdio>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Windows priorities as nice values; raising above normal needs privileges a
// console does not have, so those stay at the default.
void Apply(int tid, int priority)
{
    // A tid of 0 means the thread has not started; Start applies the recorded priority later.
    if (tid == 0 || priority >= THREAD_PRIORITY_NORMAL)
        return;
    // Priority -1 becomes nice 5 and -2 becomes nice 10.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), -priority * 5) != 0)
        std::fprintf(stderr, "corvane: thread priority %d not applied\n", priority);
}

} // namespace

CWinThread::~CWinThread()
{
    if (m_hThread != nullptr)
        CloseHandle(m_hThread);
    if (m_resume != nullptr)
        CloseHandle(m_resume);
}

DWORD CWinThread::Start(LPVOID self)
{
    auto* thread = static_cast<CWinThread*>(self);
    thread->m_tid.store(static_cast<int>(syscall(SYS_gettid)));
    // The creator is done with the object only once it opens the gate.
    WaitForSingleObject(thread->m_resume, INFINITE);
    Apply(thread->m_tid.load(), thread->m_priority.load());
    const UINT result = thread->m_procedure(thread->m_parameter);
    // Read after the procedure returns; result is a local because the object may be deleted here.
    if (thread->m_bAutoDelete)
        delete thread;
    return result;
}

BOOL CWinThread::CreateThread(DWORD flags)
{
    if (m_hThread != nullptr || m_procedure == nullptr)
        return FALSE;
    // Manual reset keeps the event signalled once set, which lets ResumeThread test it without
    // closing the gate again.
    m_resume = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    m_hThread = ::CreateThread(nullptr, 0, &CWinThread::Start, this, 0, &m_nThreadID);
    if (m_hThread == nullptr)
        return FALSE;
    if (!(flags & CREATE_SUSPENDED))
        SetEvent(m_resume);
    return TRUE;
}

DWORD CWinThread::ResumeThread()
{
    if (m_resume == nullptr || WaitForSingleObject(m_resume, 0) == WAIT_OBJECT_0)
        return 0;
    SetEvent(m_resume);
    return 1;
}

BOOL CWinThread::SetThreadPriority(int priority)
{
    // Stored before m_tid is read, while Start stores m_tid before reading the priority, so one of
    // the two applies it.
    m_priority.store(priority);
    Apply(m_tid.load(), priority);
    return TRUE;
}

CWinThread* AfxBeginThread(AFX_THREADPROC procedure, LPVOID parameter, int priority, UINT, DWORD flags, void*)
{
    auto* thread = new CWinThread(procedure, parameter);
    thread->SetThreadPriority(priority);
    if (!thread->CreateThread(flags)) {
        delete thread;
        return nullptr;
    }
    return thread;
}
