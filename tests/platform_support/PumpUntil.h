#pragma once
// Handles the UI thread's messages until a condition holds or the bound passes;
// says whether it holds. The bound only keeps a broken case from hanging.
#include "platform/ui/WinUser.h"

#include <chrono>
#include <functional>
#include <thread>

inline bool PumpUntil(const std::function<bool()>& done, int boundMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    for (;;) {
        MSG message{};
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
