/*
 * Gives dialog boxes a shared dark appearance through free functions that keep no state of their
 * own. Sizes come from theApp's layout factor, and the captions and button rows also use its
 * DpiZoom; pictures come from its SkinFolder. A box calls FitToScreen and SkinButton while it
 * starts and PlaceButtonRow once its size is final, then forwards its erase, hit-test, size and
 * other messages to the remaining functions.
 */
#include "lumora/foundation/DarkLook.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/PngButton.h"
#include "lumora/foundation/VantryApp.h"
#include "platform/gdi/GdiScoped.h"
#include "platform/mfc/WindowDC.h"

namespace DarkLook {

namespace {

// The "button-01" picture's size, and the gap between two buttons of a row.
constexpr int kButtonWidth = 220;
constexpr int kButtonHeight = 80;
constexpr int kButtonGap = 50;

} // namespace

BOOL EraseBackground(CWnd* box, CDC* dc)
{
    CRect client;
    box->GetClientRect(&client);
    dc->FillSolidRect(&client, kBoxColour);
    return TRUE;
}

// Windows moves a window when its caption is dragged, so this answer makes the whole client area a
// handle; borders and other hits pass through.
LRESULT ClientAsCaption(LRESULT defaultHit) { return defaultHit == HTCLIENT ? HTCAPTION : defaultHit; }

void RoundCorners(CWnd* box)
{
    CRect window;
    box->GetWindowRect(&window);
    OwnedRegion shape(CreateRoundRectRgn(0, 0, window.Width(), window.Height(), 15, 15));
    // The window owns the region from here on.
    box->SetWindowRgn(shape.Release(), TRUE);
}

void PaintFrameAfter(CWnd* box, UINT message)
{
    switch (message) {
    case WM_MOVE:
    case WM_PAINT:
    case WM_NOTIFY:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        break;
    default:
        return;
    }
    if (box->GetSafeHwnd() == nullptr)
        return;
    CRect window;
    // The rectangle is in screen coordinates while a window DC starts at the window's own corner,
    // so only its width and height are used.
    box->GetWindowRect(&window);
    const int width = window.Width();
    const int height = window.Height();
    const int strip = GetSystemMetrics(SM_CYFRAME) + 1;
    const int side = GetSystemMetrics(SM_CXFRAME);
    CWindowDC dc(box);
    const OwnedBrush brush(CreateSolidBrush(kBoxColour));
    // Top, bottom, left and right; right and bottom edges are exclusive. With a width of 400 and a
    // side of 8 the last strip covers x 392 to 399.
    const RECT strips[] = {{0, 0, width, strip}, {0, height - strip, width, height}, {0, 0, side, height},
                           {width - side, 0, width, height}};
    for (const RECT& r : strips)
        dc.FillRect(&r, brush.Get());
}

int Scaled(double length)
{
    // The cast drops the fraction: 25 at a factor of 0.5 gives 12.
    return static_cast<int>(length * theApp.LayoutScale());
}

void FitToScreen(CWnd* box)
{
    // Scales the window's current size, so call it once per box: a second call would apply the
    // factor again. A 600 x 400 box at 0.5 becomes 300 x 200, and on a 1280 x 720 screen its
    // corner lands at 490, 260.
    CRect window;
    box->GetWindowRect(&window);
    const int width = Scaled(window.Width());
    const int height = Scaled(window.Height());
    box->SetWindowPos(nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                      (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER);
}

POINT ButtonCaptionOffset()
{
    const double s = theApp.LayoutScale();
    // With a layout factor of 1 and a DpiZoom of 1.25, x is -0.25 * 220 * 0.5 = -27.5, cut to -27,
    // and y is 28 / 1.25 = 22.4, cut to 22.
    return POINT{static_cast<int>(-(theApp.DpiZoom - 1) * kButtonWidth * s * 0.5),
                 static_cast<int>(28 * s / theApp.DpiZoom)};
}

void SkinButton(CPngButton& button, const wchar_t* captionKey)
{
    button.LoadImages((theApp.SkinFolder + L"button-01.png").c_str(),
                      (theApp.SkinFolder + L"button-01-select.png").c_str(), nullptr);
    const POINT offset = ButtonCaptionOffset();
    button.SetCaption(offset.x, offset.y, 0, CLanguageTable::GetInstance()->Translate(captionKey), RGB(255, 255, 255),
                      25, 0);
}

void PlaceButtonRow(const CRect& client, int fromBottom, CPngButton& first, CPngButton* second)
{
    const double s = theApp.LayoutScale();
    const double row = second != nullptr ? 2 * kButtonWidth + kButtonGap : kButtonWidth;
    // Two buttons in a client 800 wide, with both factors 1: the row is 490, so left is 155, the
    // second button starts at 425 and 155 stays free on the right.
    const int left = static_cast<int>(static_cast<int>((client.Width() - row * s) / 2) * theApp.DpiZoom);
    const int top = client.Height() - Scaled(fromBottom);
    // Sized here, not by the picture: a box whose skin is missing still has buttons to click.
    first.MoveWindow(left, top, Scaled(kButtonWidth), Scaled(kButtonHeight));
    if (second != nullptr)
        second->MoveWindow(left + Scaled(kButtonWidth + kButtonGap), top, Scaled(kButtonWidth), Scaled(kButtonHeight));
}

} // namespace DarkLook
