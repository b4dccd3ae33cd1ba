#pragma once
// The retained pixels of a top-level window. Any thread may draw into it under its
// lock; drawing records damage and tells the listener (the UI thread's wake-up),
// and only the UI thread presents.
#include "platform/gdi/Region.h"
#include "platform/gdi/WinGdi.h"

#include <cairo.h>

#include <functional>
#include <mutex>

class Surface {
public:
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    std::mutex& Mutex() { return m_mutex; }
    // The following four need the lock held.
    cairo_surface_t* Cairo() { return m_surface; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void AddDamage(const RECT& rect);

    // Keeps the top-left content; new area is black.
    void Resize(int width, int height);
    // The damage since the last call (empty when none), cleared.
    Region TakeDamage();
    void SetDamageListener(std::function<void()> listener);
    // Called after the lock is released by whoever added damage.
    void NotifyDamage();

private:
    std::mutex m_mutex;
    cairo_surface_t* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
    Region m_damage;
    std::mutex m_listenerMutex;
    std::function<void()> m_listener;
};
