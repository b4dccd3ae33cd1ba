/*
 * Waits on a thread of its own for each requested device's detail reply, then posts the device's
 * stream address to the window that asked. DetailArrived wakes the waits by name; a timeout, a
 * stop or an unknown device posts nothing. Finished threads stay in m_waits until the next Start
 * joins them or StopAll ends everything. m_lock guards the list, and joins are made outside it so
 * that DetailArrived is not held up.
 */
#include "lumora/walls/DeviceInfoThreads.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/Trace.h"
#include "lumora/foundation/UserMessages.h"
#include "platform/base/Sync.h"
#include "platform/ui/WinUser.h"

#include <cstdio>
#include <thread>

struct DeviceInfoThreads::Wait {
    std::string TrueName;
    HWND Window = nullptr;
    // Manual reset: a reply that comes before the wait begins is kept.
    HANDLE Detail = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // Set as the thread's last use of the Wait, so JoinEnded can join it without a long delay.
    std::atomic<bool> Ended{false};
    std::thread Thread;

    // Both places that drop a Wait join its thread first, so the event is never closed under a
    // waiting thread, nor a joinable std::thread destroyed.
    ~Wait() { CloseHandle(Detail); }
};

DeviceInfoThreads::DeviceInfoThreads() = default;

DeviceInfoThreads::~DeviceInfoThreads()
{
    StopAll();
}

void DeviceInfoThreads::Start(const std::string& trueName, HWND window)
{
    JoinEnded();
    auto wait = std::make_unique<Wait>();
    wait->TrueName = trueName;
    wait->Window = window;
    // The reference outlives the move into the list: the Wait stays at its heap address, and only
    // its owning pointer changes hands.
    Wait& started = *wait;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_waits.push_back(std::move(wait));
    }
    started.Thread = std::thread([this, &started] { Run(started, m_stopping); });
}

void DeviceInfoThreads::Run(Wait& wait, const std::atomic<bool>& stopping)
{
    const DWORD result = WaitForSingleObject(wait.Detail, kDetailTimeoutMs);
    // Tested before the result, because StopAll sets the same event as a real reply and only this
    // flag tells them apart.
    if (stopping) {
        wait.Ended = true;
        return;
    }
    if (result != WAIT_OBJECT_0) {
        TraceText("recv device info timeout!\n");
        wait.Ended = true;
        return;
    }
    TraceText("recv device info ok!\n");
    // The reply may have changed the address: the record is read again.
    if (const auto encoder = CJsonDataManager::GetInstance()->FindTransmitter(wait.TrueName.c_str())) {
        auto outcome = std::make_unique<DeviceInfoOutcome>();
        outcome->TrueName = wait.TrueName;
        outcome->StreamUrl = "http://" + encoder->ip + "/stream";
        // A successful post passes the outcome to the receiving window, which must delete it;
        // after a failed one the unique_ptr still frees it.
        if (PostMessage(wait.Window, UM_DEVICE_INFO_OUTCOME, 0, reinterpret_cast<LPARAM>(outcome.get())))
            outcome.release();
    }
    wait.Ended = true;
}

void DeviceInfoThreads::DetailArrived(const std::vector<std::string>& names)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& wait : m_waits) {
        // Several waits may share a name, and each of them is woken. A name listed twice sets the
        // manual-reset event again, which changes nothing.
        for (const std::string& name : names) {
            if (name == wait->TrueName)
                SetEvent(wait->Detail);
        }
    }
}

void DeviceInfoThreads::JoinEnded()
{
    std::list<std::unique_ptr<Wait>> ended;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto it = m_waits.begin(); it != m_waits.end();) {
            if ((*it)->Ended) {
                ended.push_back(std::move(*it));
                it = m_waits.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& wait : ended)
        wait->Thread.join();
}

void DeviceInfoThreads::StopAll()
{
    // Raised before the events are set, so a woken thread does not take the stop for a reply.
    m_stopping = true;
    std::list<std::unique_ptr<Wait>> all;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const auto& wait : m_waits)
            SetEvent(wait->Detail);
        // The Waits move to the local list and stay alive until their threads, which still refer
        // to them, are joined.
        all.swap(m_waits);
    }
    for (const auto& wait : all)
        wait->Thread.join();
    // Lowered only after the last join; from here on Start can be used again.
    m_stopping = false;
}
