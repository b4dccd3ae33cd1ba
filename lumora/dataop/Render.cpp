/*
 * Converts decoded planar pictures to 32-bit RGB and puts them on one window. RenderYV12 is the
 * path each picture takes: it rebuilds the surfaces through Prepare when the target or picture
 * size has changed, then converts into the frame and puts that on the window. Prepare begins with
 * Release, so a failed set-up leaves the renderer unready and the next picture tries again.
 */
#include "lumora/dataop/Render.h"

#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/Trace.h"
#include "platform/gdi/WinGdi.h"

#include <cstdlib>
#include <cstdio>

CRender::~CRender()
{
    Release();
}

int CRender::Init(int width, int height, HWND window)
{
    return Prepare(width, height, width, std::abs(height), window);
}

int CRender::Prepare(int width, int height, int frameWidth, int frameHeight, HWND window)
{
    Release();
    // Kept even when the set-up fails, and left alone by Release, because RenderYV12 passes
    // m_window back in when it prepares again.
    m_window = window;
    if (!IsWindow(window))
        return 0;
    m_primary = true;
    if (!m_frame.Create(frameWidth, frameHeight) || !CreateBackSurface()) {
        Release();
        return 0;
    }
    // Stored with its sign, since RenderYV12 compares it with the raw height; the frame itself
    // gets the absolute one.
    m_pictureWidth = width;
    m_pictureHeight = height;
    return 1;
}

void CRender::Release()
{
    m_frame.Release();
    m_primary = false;
    m_back = false;
    m_pictureWidth = 0;
    m_pictureHeight = 0;
}

int CRender::CreateBackSurface()
{
    m_back = false;
    if (m_window == nullptr)
        return 0;
    if (!IsWindow(m_window)) {
        TraceText("@@@ this is not a window\r\n");
        return 0;
    }
    RECT client{};
    GetClientRect(m_window, &client);
    m_back = client.right > client.left && client.bottom > client.top;
    return m_back ? 1 : 0;
}

int CRender::RenderYV12(const uint8_t* y, int yStride, const uint8_t* u, const uint8_t* v, int uvStride, int width,
                        int height, int chromaShiftX, int chromaShiftY, const RECT* target)
{
    if (y == nullptr || u == nullptr || v == nullptr || target == nullptr)
        return 0;
    // For a 1920 x 1080 picture, a 480 x 270 target gives a 480 x 270 frame. A 2560 x 1440 target,
    // or one larger on just one side, keeps the frame at picture size.
    if (!m_primary || !EqualRect(target, &m_lastTarget) || width != m_pictureWidth || height != m_pictureHeight) {
        m_lastTarget = *target;
        const int targetWidth = target->right - target->left;
        const int targetHeight = target->bottom - target->top;
        // A picture larger than its target is shrunk while it is converted, into a
        // frame of the target's size that then lands unscaled.
        const bool shrinks = height > 0 && targetWidth > 0 && targetHeight > 0 && targetWidth <= width &&
                             targetHeight <= height && (targetWidth < width || targetHeight < height);
        Prepare(width, height, shrinks ? targetWidth : width, shrinks ? targetHeight : std::abs(height), m_window);
        CAppLogFile::GetInstance()->Print("RenderYV12: vidth= %d, height= %d", static_cast<int>(targetWidth),
                                          static_cast<int>(targetHeight));
    }
    if (!m_primary)
        return 0;
    // Read from the frame itself, because a picture that needs no new set-up skips the block
    // above.
    const bool shrunk = m_frame.Width() != width || m_frame.Height() != std::abs(height);
    const int frameWidth = m_frame.Width();
    const int frameHeight = m_frame.Height();
    const auto convert = [&](uint8_t* pixels, int pitch) {
        if (shrunk)
            ConvertYV12ToRgb32Scaled(y, yStride, u, v, uvStride, width, height, chromaShiftX, chromaShiftY, pixels,
                                     frameWidth, frameHeight, pitch);
        else
            ConvertYV12ToRgb32(y, yStride, u, v, uvStride, pixels, width, height, pitch, chromaShiftX, chromaShiftY);
    };
    // Prepare succeeds only with m_back set, so this is reached when a later CreateBackSurface
    // call found no area; the picture is converted but not shown.
    if (!m_back) {
        int pitch = 0;
        uint8_t* pixels = m_frame.Lock(&pitch);
        if (pixels == nullptr)
            return 0;
        convert(pixels, pitch);
        m_frame.Unlock();
        return 0;
    }
    const FrameSurface::PutResult result = m_frame.FillAndPut(m_window, *target, convert);
    if (result == FrameSurface::PutResult::NoFrame)
        return 0;
    if (result != FrameSurface::PutResult::Drawn) {
        TraceText("@@@ this is not a window\r\n");
        return 0;
    }
    return 1;
}
