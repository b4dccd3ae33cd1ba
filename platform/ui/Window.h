#pragma once
// The state of one window. Every field is guarded by the window tree's lock.
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/WinUser.h"
#include "platform/ui/WindowClassTable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Window {
public:
    bool IsTopLevel() const { return parent == nullptr; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    RECT ClientArea() const { return RECT{0, 0, client.right - client.left, client.bottom - client.top}; }

    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    std::wstring text;
    Window* parent = nullptr;
    HWND owner = nullptr;
    // Back to front: the last child is on top.
    std::vector<std::shared_ptr<Window>> children;
    // In the parent's client coordinates; in screen coordinates for a top-level window.
    RECT rect{0, 0, 0, 0};
    // The client area relative to the window's top-left corner.
    RECT client{0, 0, 0, 0};
    // Where a maximised window goes back to on SW_RESTORE.
    std::optional<RECT> restoreRect;
    // Top-level windows only.
    std::shared_ptr<Surface> surface;
    // What needs painting, in client coordinates.
    Region update;
    bool erase = false;
    bool frameNeedsPaint = false;
    bool destroying = false;
    // In window coordinates.
    std::optional<Region> windowRegion;
    PreTranslateHook preTranslate;
};
