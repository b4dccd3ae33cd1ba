#pragma once
// A device context: where drawing goes (a window's retained surface, a memory
// bitmap, or nowhere for the screen), its origin and clip, and the selected pens,
// brushes, fonts and colours. Every drawing call builds a cairo context on the
// target for the duration of the call, under the surface's lock.
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/GdiBrush.h"
#include "platform/gdi/GdiFont.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiPen.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

#include <functional>
#include <memory>
#include <vector>

class DeviceContext : public GdiObject {
public:
    // A window DC: origin and clip are in surface pixels.
    DeviceContext(std::shared_ptr<Surface> surface, POINT origin, Region clip);
    // A memory DC with no bitmap selected (draws nothing until one is).
    DeviceContext();

    DWORD Type() const override { return m_memory ? OBJ_MEMDC : OBJ_DC; }
    bool IsMemory() const { return m_memory; }

    // Selection: returns the previous handle of that kind, nullptr when the object
    // does not fit (a bitmap into a window DC).
    HGDIOBJ Select(HGDIOBJ handle, const std::shared_ptr<GdiObject>& object);
    HGDIOBJ Current(UINT type) const;
    const std::shared_ptr<GdiBitmap>& Bitmap() const { return m_state.bitmap; }
    // The clip in surface pixels and where logical (0, 0) lies on the surface; a
    // render target of the kit narrows the clip for each control it paints.
    const Region& ClipRegion() const { return m_clip; }
    void SetClipRegion(Region clip) { m_clip = std::move(clip); }
    POINT Origin() const { return m_origin; }
    // GetClipBox: the drawable part in logical coordinates and its complexity.
    int ClipBox(RECT& box) const;

    int Save();
    bool Restore(int saved);

    COLORREF SetTextColor(COLORREF color);
    COLORREF TextColor() const { return m_state.textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF BkColor() const { return m_state.bkColor; }
    int SetBkMode(int mode);
    int BkMode() const { return m_state.bkMode; }
    int SetStretchMode(int mode);
    int StretchMode() const { return m_state.stretchMode; }
    POINT MoveTo(POINT point);
    const GdiFont& Font() const;
    const std::shared_ptr<GdiPen>& Pen() const { return m_state.pen; }
    const std::shared_ptr<GdiBrush>& Brush() const { return m_state.brush; }

    // Runs draw with a cairo context whose user space is this DC's logical space,
    // clipped to the DC; false when there is nothing to draw on.
    bool Draw(const std::function<void(cairo_t*)>& draw);

    // A readable copy of part of this DC's pixels for blits: logical (x, y) maps to
    // (x + offsetX, y + offsetY) in the returned image.
    struct Source {
        cairo_surface_t* image = nullptr;
        int offsetX = 0;
        int offsetY = 0;
        std::function<void()> release;
        ~Source()
        {
            if (release)
                release();
        }
    };
    // Opaque reads ignore the alpha byte. Null image when there is nothing to read.
    std::unique_ptr<Source> Read(const RECT& logical, bool opaque);

private:
    struct State {
        HGDIOBJ penHandle = nullptr;
        HGDIOBJ brushHandle = nullptr;
        HGDIOBJ fontHandle = nullptr;
        HGDIOBJ bitmapHandle = nullptr;
        std::shared_ptr<GdiPen> pen;
        std::shared_ptr<GdiBrush> brush;
        std::shared_ptr<GdiFont> font;
        std::shared_ptr<GdiBitmap> bitmap;
        COLORREF textColor = 0x000000;
        COLORREF bkColor = 0xFFFFFF;
        int bkMode = OPAQUE;
        int stretchMode = BLACKONWHITE;
        POINT position{0, 0};
    };
    void SelectDefaults();

    bool m_memory = false;
    std::shared_ptr<Surface> m_surface;
    POINT m_origin{0, 0};
    Region m_clip;
    State m_state;
    std::vector<State> m_saved;
};
