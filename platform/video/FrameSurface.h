#pragma once
// A 32-bit frame that a worker thread fills (locked, with its pitch) and puts into
// any rectangle of a window, stretched and clipped to what of the window shows.
// The window may vanish at any moment: Put then reports it and draws nothing.
#include "platform/ui/WinUser.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <mutex>

class FrameSurface {
public:
    FrameSurface() = default;
    ~FrameSurface();
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;

    // False for an empty or oversized frame; an earlier frame is released.
    bool Create(int width, int height);
    void Release();
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Pixels are BGRX rows, pitch bytes apart; null when there is no frame. Every
    // successful Lock must be followed by Unlock on the same thread.
    uint8_t* Lock(int* pitch);
    void Unlock();

    enum class PutResult { Drawn, WindowGone, NoFrame };
    // screenRect is in screen coordinates and may cover the window's frame too.
    PutResult Put(HWND window, const RECT& screenRect);

    // Writes Width() x Height() BGRX pixels, rows pitch bytes apart.
    using Filler = std::function<void(uint8_t* pixels, int pitch)>;
    // Fills the frame and puts it as Lock, Unlock and Put would. When the frame
    // lands unscaled and wholly visible in the window, `fill` writes straight into
    // the window's pixels instead, which spares a copy of every frame; the frame
    // then keeps its earlier pixels. `fill` is not called for NoFrame or WindowGone.
    PutResult FillAndPut(HWND window, const RECT& screenRect, const Filler& fill);

private:
    PutResult PutLocked(HWND window, const RECT& screenRect, const Filler* fill);
    void FillFrame(const Filler& fill);

    std::mutex m_mutex;
    cairo_surface_t* m_frame = nullptr;
    int m_width = 0;
    int m_height = 0;
};
