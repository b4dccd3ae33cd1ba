#pragma once
// A window's DC from GetDC (or GetWindowDC for the whole window, frame included),
// released to that window when its holder goes. Move-only; a moved-from holder
// releases nothing.
#include "platform/ui/WinUser.h"

#include <utility>

class ScopedGetDC {
public:
    explicit ScopedGetDC(HWND window, bool wholeWindow = false)
        : m_window(window), m_dc(wholeWindow ? ::GetWindowDC(window) : ::GetDC(window))
    {
    }
    ~ScopedGetDC() { Release(); }
    ScopedGetDC(ScopedGetDC&& other) noexcept
        : m_window(std::exchange(other.m_window, nullptr)), m_dc(std::exchange(other.m_dc, nullptr))
    {
    }
    ScopedGetDC& operator=(ScopedGetDC&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_window = std::exchange(other.m_window, nullptr);
            m_dc = std::exchange(other.m_dc, nullptr);
        }
        return *this;
    }
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;

    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }
    // Gives the DC back to its window now; the holder is then empty.
    void Release()
    {
        if (m_dc != nullptr)
            ::ReleaseDC(m_window, m_dc);
        m_window = nullptr;
        m_dc = nullptr;
    }

private:
    HWND m_window = nullptr;
    HDC m_dc = nullptr;
};
