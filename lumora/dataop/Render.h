#pragma once
// Draws decoded preview pictures into one window through the platform's video
// surfaces. A preview owns one renderer per attached window and uses it on its play
// thread, always under its renderer lock.
#include "lumora/dataop/YuvToRgb.h"
#include "platform/ui/WinUser.h"
#include "platform/video/FrameSurface.h"

#include <cstdint>

class CRender {
public:
    CRender() = default;
    virtual ~CRender();
    CRender(const CRender&) = delete;
    CRender& operator=(const CRender&) = delete;

    // Prepares the surfaces for pictures of width x height in the window; 1 on
    // success, 0 after releasing everything.
    int Init(int width, int height, HWND window);
    void Release();
    // 1 when the window exists and has a client area to draw into.
    int CreateBackSurface();
    // Draws one picture stretched over `target` (screen coordinates), clipped to the
    // window. A new target or picture size re-creates the surfaces first. The
    // chroma shifts say how the decoder subsampled U and V. 1 when drawn.
    int RenderYV12(const uint8_t* y, int yStride, const uint8_t* u, const uint8_t* v, int uvStride, int width,
                   int height, int chromaShiftX, int chromaShiftY, const RECT* target);

    HWND GetWindow() const { return m_window; }
    int GetPictureWidth() const { return m_pictureWidth; }
    int GetPictureHeight() const { return m_pictureHeight; }

private:
    // Init with the frame's own size: the picture's, or the target's for a picture
    // that is shrunk while converted.
    int Prepare(int width, int height, int frameWidth, int frameHeight, HWND window);

    // Stands for the screen surface: set while the renderer is bound to its window.
    bool m_primary = false;
    FrameSurface m_frame;
    // The platform puts a frame stretched and clipped into the window in one step,
    // so the back surface is only the window's client area being there to draw on.
    bool m_back = false;
    HWND m_window = nullptr;
    RECT m_lastTarget{};
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
};
