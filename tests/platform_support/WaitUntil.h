#pragma once
// Polls a condition every 10 ms until it holds or the bound passes; says whether
// it holds. For conditions that other threads make true; the UI thread's messages
// are not handled meanwhile (PumpUntil.h does that).
#include <chrono>
#include <functional>
#include <thread>

inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
