#pragma once
// A worker thread started by AfxBeginThread with a parameter and a priority.
#include "platform/mfc/CmdTarget.h"

#include <atomic>

using AFX_THREADPROC = UINT (*)(LPVOID parameter);

constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;

class CWinThread : public CCmdTarget {
public:
    CWinThread(AFX_THREADPROC procedure, LPVOID parameter) : m_procedure(procedure), m_parameter(parameter) {}
    ~CWinThread() override;

    // Starts the thread; with CREATE_SUSPENDED it waits for ResumeThread.
    BOOL CreateThread(DWORD flags = 0);
    DWORD ResumeThread();
    // Recorded and, where the system lets an unprivileged process, applied as the
    // thread's nice value (lower priorities only).
    BOOL SetThreadPriority(int priority);
    int GetThreadPriority() const { return m_priority.load(); }

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    // The object deletes itself when the thread ends; clear it (before resuming a
    // suspended thread) to wait on m_hThread and delete the object yourself.
    BOOL m_bAutoDelete = TRUE;

private:
    static DWORD Start(LPVOID self);
    AFX_THREADPROC m_procedure;
    LPVOID m_parameter;
    HANDLE m_resume = nullptr;
    std::atomic<int> m_priority{THREAD_PRIORITY_NORMAL};
    std::atomic<int> m_tid{0};
};

CWinThread* AfxBeginThread(AFX_THREADPROC procedure, LPVOID parameter, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, void* security = nullptr);
