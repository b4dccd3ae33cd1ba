// Screen metrics, device capabilities and system colours. Asking for any of them
// opens the backend, so a library's load-time constructor already gets the real screen.
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/GdiBrush.h"
#include "platform/ui/Backend.h"

#include <mutex>

// The desktop size is asked of the backend on each call, while the frame, caption and double-click
// sizes are fixed pixel counts. An index without a case gives 0, so a caller cannot tell an
// unknown metric from one that is really zero.
int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
        return Backend::Get().DesktopSize().cx;
    case SM_CYSCREEN:
        return Backend::Get().DesktopSize().cy;
    case SM_CYCAPTION:
        return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    default:
        return 0;
    }
}

// The DC is ignored, so a memory DC gets the same answers as a window's DC. Resolution and colour
// depth come from the backend; both DPI values are fixed at 96, which is 100% scaling.
int GetDeviceCaps(HDC, int index)
{
    switch (index) {
    case HORZRES:
    case DESKTOPHORZRES:
        return Backend::Get().DesktopSize().cx;
    case VERTRES:
    case DESKTOPVERTRES:
        return Backend::Get().DesktopSize().cy;
    case BITSPIXEL:
        return Backend::Get().BitsPerPixel();
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

UINT GetDoubleClickTime() { return 500; }

DWORD GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    default:
        return RGB(0, 0, 0);
    }
}

// Brushes are made on first request and kept, so repeated calls for one index return the same
// handle. An index GetSysColor has no case for gets a black brush.
HBRUSH GetSysColorBrush(int index)
{
    static std::mutex mutex;
    static HBRUSH brushes[32] = {};
    // Checked before the array is touched: 0 to 31 are valid, and 32 already gives null.
    if (index < 0 || index >= 32)
        return nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    if (brushes[index] == nullptr)
        brushes[index] = static_cast<HBRUSH>(
            GdiHandleTable::Instance().Add(std::make_shared<GdiBrush>(BS_SOLID, GetSysColor(index)), true));
    return brushes[index];
}
