#pragma once
// The main window's device-information threads: one per encoder that came online,
// each waiting (at most a time-out) for the device detail reply that names its
// encoder and then posting the encoder's new stream address back to the window,
// which restarts the tile's preview if the tile still exists. The threads touch no
// window and no tile; the wait is registered before the request goes out, so an
// early reply is not missed, and another encoder's reply does not release it.
//
// Start, DetailArrived and StopAll run on the UI thread.
#include "platform/base/WinTypes.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What a device-information thread found: the payload of UM_DEVICE_INFO_OUTCOME.
struct DeviceInfoOutcome {
    std::string TrueName;
    std::string StreamUrl;
};

class DeviceInfoThreads {
public:
    static constexpr DWORD kDetailTimeoutMs = 3000;

    DeviceInfoThreads();
    // Wakes and joins every thread.
    ~DeviceInfoThreads();
    DeviceInfoThreads(const DeviceInfoThreads&) = delete;
    DeviceInfoThreads& operator=(const DeviceInfoThreads&) = delete;

    // Starts the wait for `trueName`'s detail; the outcome is posted to `window`.
    // The caller sends the request after this returns.
    void Start(const std::string& trueName, HWND window);
    // Sets (never pulses) the event of every wait for one of these names.
    void DetailArrived(const std::vector<std::string>& names);
    // Wakes every thread and joins them all; they post nothing more.
    void StopAll();

private:
    struct Wait;
    static void Run(Wait& wait, const std::atomic<bool>& stopping);
    // Joins and forgets the threads that have ended.
    void JoinEnded();

    std::mutex m_lock;
    std::list<std::unique_ptr<Wait>> m_waits;
    std::atomic<bool> m_stopping{false};
};
