#pragma once
// The render target of one paint: drawing over a window DC in host client
// coordinates, clipped by a stack of rectangles on top of the DC's own clip.
// Every call of the DC (also GDI calls on GetDC()) honours the clip stack while the
// render target lives; it gives the DC its clip, font and colours back at the end.
#include "platform/soui/SBitmap.h"
#include "platform/ui/WinUser.h"

#include <memory>
#include <string>
#include <vector>

class DeviceContext;
class Region;

namespace SOUI {

enum ExpandMode { EM_NULL = 0, EM_STRETCH = 1, EM_TILE = 2 };

class SRenderTarget {
public:
    explicit SRenderTarget(HDC dc);
    ~SRenderTarget();
    SRenderTarget(const SRenderTarget&) = delete;
    SRenderTarget& operator=(const SRenderTarget&) = delete;

    HDC GetDC() const { return m_dc; }
    void ReleaseDC(HDC dc) {}

    void PushClipRect(const RECT& rect);
    void PopClip();
    // The clip in client coordinates.
    void GetClipBox(RECT* box) const;

    void FillSolidRect(const RECT& rect, COLORREF color, BYTE alpha = 255);
    // A one-pixel frame inside the rectangle.
    void DrawRectangle(const RECT& rect, COLORREF color);
    // The dotted focus frame.
    void DrawFocusRect(const RECT& rect);

    // Both return what was selected before.
    HFONT SelectFont(HFONT font);
    HFONT GetCurrentFont() const { return m_font; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    // DrawText with the DT_* flags of the platform (DT_CALCRECT measures).
    int DrawText(const std::wstring& text, RECT* rect, UINT format);
    void TextOut(int x, int y, const std::wstring& text);
    SIZE MeasureText(const std::wstring& text) const;
    // One character under the other, centred across the rectangle; the format's
    // vertical flags (DT_VCENTER, DT_BOTTOM) place the column.
    void DrawVerticalText(const std::wstring& text, const RECT& rect, UINT format);

    // The source rectangle of the bitmap into the destination: stretched, tiled, or
    // at its own size (EM_NULL), with a constant alpha.
    void DrawBitmapEx(const RECT& destination, const SBitmap* bitmap, const RECT& source, ExpandMode mode,
                      BYTE alpha = 255);
    // Corners at their own size, edges and centre stretched or tiled between the margins.
    void DrawBitmap9Patch(const RECT& destination, const SBitmap* bitmap, const RECT& source, const RECT& margins,
                          ExpandMode mode, BYTE alpha = 255);

private:
    HDC m_dc = nullptr;
    std::shared_ptr<DeviceContext> m_context;
    std::vector<std::unique_ptr<Region>> m_clips;
    HGDIOBJ m_oldFont = nullptr;
    HFONT m_font = nullptr;
    COLORREF m_oldTextColor = 0;
    COLORREF m_textColor = 0;
    int m_oldBkMode = 0;
};

using IRenderTarget = SRenderTarget;

} // namespace SOUI
