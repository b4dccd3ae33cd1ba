#pragma once
// Scoped GDI ownership: a selection put back, an object deleted, a memory DC
// deleted, each when its holder goes, on every path out of a scope. Move-only;
// a moved-from holder owns nothing. Release()/Detach() hand the handle to a call
// that keeps it (a bitmap given to a control, a region given to SetWindowRgn).
#include "platform/gdi/WinGdi.h"

#include <utility>

// Selects an object into a DC and selects the previous one back when it goes.
// Not for regions: selecting a region copies it and has nothing to put back.
class ScopedSelectObject {
public:
    ScopedSelectObject() = default;
    ScopedSelectObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(::SelectObject(dc, object))
    {
        if (m_previous == nullptr)
            m_dc = nullptr;
    }
    ~ScopedSelectObject() { Restore(); }
    ScopedSelectObject(ScopedSelectObject&& other) noexcept
        : m_dc(std::exchange(other.m_dc, nullptr)), m_previous(std::exchange(other.m_previous, nullptr))
    {
    }
    ScopedSelectObject& operator=(ScopedSelectObject&& other) noexcept
    {
        if (this != &other) {
            Restore();
            m_dc = std::exchange(other.m_dc, nullptr);
            m_previous = std::exchange(other.m_previous, nullptr);
        }
        return *this;
    }
    ScopedSelectObject(const ScopedSelectObject&) = delete;
    ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

    // Puts the previous object back now; the holder is then empty.
    void Restore()
    {
        if (m_dc != nullptr)
            ::SelectObject(m_dc, m_previous);
        m_dc = nullptr;
        m_previous = nullptr;
    }
    HGDIOBJ Previous() const { return m_previous; }

private:
    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// A pen, brush, font, bitmap or region deleted when its holder goes.
template <class Handle>
class OwnedGdiObject {
public:
    OwnedGdiObject() = default;
    explicit OwnedGdiObject(Handle handle) : m_handle(handle) {}
    ~OwnedGdiObject() { Reset(); }
    OwnedGdiObject(OwnedGdiObject&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    OwnedGdiObject& operator=(OwnedGdiObject&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }
    OwnedGdiObject(const OwnedGdiObject&) = delete;
    OwnedGdiObject& operator=(const OwnedGdiObject&) = delete;

    Handle Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // Deletes the object held and takes `handle` in its place.
    void Reset(Handle handle = nullptr)
    {
        if (m_handle != nullptr)
            ::DeleteObject(m_handle);
        m_handle = handle;
    }
    // The caller, or the call it hands the object to, deletes it from now on.
    [[nodiscard]] Handle Release() { return std::exchange(m_handle, nullptr); }

private:
    Handle m_handle = nullptr;
};

using OwnedPen = OwnedGdiObject<HPEN>;
using OwnedBrush = OwnedGdiObject<HBRUSH>;
using OwnedFont = OwnedGdiObject<HFONT>;
using OwnedBitmap = OwnedGdiObject<HBITMAP>;
using OwnedRegion = OwnedGdiObject<HRGN>;

// A memory DC made compatible with `dc` (or with the screen for nullptr), deleted
// when its holder goes.
class OwnedMemoryDC {
public:
    OwnedMemoryDC() = default;
    explicit OwnedMemoryDC(HDC compatibleWith) : m_dc(::CreateCompatibleDC(compatibleWith)) {}
    ~OwnedMemoryDC() { Reset(); }
    OwnedMemoryDC(OwnedMemoryDC&& other) noexcept : m_dc(std::exchange(other.m_dc, nullptr)) {}
    OwnedMemoryDC& operator=(OwnedMemoryDC&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_dc = std::exchange(other.m_dc, nullptr);
        }
        return *this;
    }
    OwnedMemoryDC(const OwnedMemoryDC&) = delete;
    OwnedMemoryDC& operator=(const OwnedMemoryDC&) = delete;

    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }
    void Reset()
    {
        if (m_dc != nullptr)
            ::DeleteDC(m_dc);
        m_dc = nullptr;
    }
    [[nodiscard]] HDC Detach() { return std::exchange(m_dc, nullptr); }

private:
    HDC m_dc = nullptr;
};

// A memory DC with a bitmap of its own selected for as long as it lives: the copy
// of pixels that a skinned control keeps (its parent's background, say).
class OwnedBitmapDC {
public:
    OwnedBitmapDC() = default;
    OwnedBitmapDC(HDC compatibleWith, int width, int height)
        : m_dc(compatibleWith), m_bitmap(::CreateCompatibleBitmap(compatibleWith, width, height)),
          m_selection(m_dc.Get(), m_bitmap.Get())
    {
    }
    // A copy of `source`'s pixels in the given rectangle, from (x, y).
    static OwnedBitmapDC CopyOf(HDC source, int x, int y, int width, int height)
    {
        OwnedBitmapDC copy(source, width, height);
        ::BitBlt(copy.Get(), 0, 0, width, height, source, x, y, SRCCOPY);
        return copy;
    }
    OwnedBitmapDC(OwnedBitmapDC&&) noexcept = default;
    // Members go in reverse order: the selection is put back before the bitmap
    // and then the DC are deleted.
    OwnedBitmapDC& operator=(OwnedBitmapDC&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_dc = std::move(other.m_dc);
            m_bitmap = std::move(other.m_bitmap);
            m_selection = std::move(other.m_selection);
        }
        return *this;
    }

    HDC Get() const { return m_dc.Get(); }
    explicit operator bool() const { return static_cast<bool>(m_dc); }
    void Reset()
    {
        m_selection.Restore();
        m_bitmap.Reset();
        m_dc.Reset();
    }

private:
    OwnedMemoryDC m_dc;
    OwnedBitmap m_bitmap;
    ScopedSelectObject m_selection;
};
