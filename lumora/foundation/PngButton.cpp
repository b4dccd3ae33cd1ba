/*
 * Paints an owner-drawn button from pictures and follows the mouse to choose its look. LoadImages
 * has to run before a picture can appear: it loads the bitmaps, works out the drawn size and
 * resizes the window to it. The mouse handlers set flags and invalidate, and DrawItem later paints
 * the parent's background, the picture and the caption, in that order. The background is captured
 * once and reused until LoadImages drops it.
 */
#include "lumora/foundation/PngButton.h"

#include "lumora/foundation/VantryApp.h"
#include "platform/ui/ScopedGetDC.h"

BEGIN_MESSAGE_MAP(CPngButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPngButton::CPngButton() : FontSize(static_cast<int>(18 * theApp.LayoutScale())) {}

CPngButton::~CPngButton() = default;

BOOL CPngButton::PreTranslateMessage(MSG* message)
{
    // Relaying only shows the message to the tool tip; the button still handles it below.
    if (ToolTip != nullptr && message != nullptr &&
        (message->message == WM_MOUSEMOVE || message->message == WM_LBUTTONDOWN || message->message == WM_LBUTTONUP))
        ToolTip->RelayEvent(message);
    return CButton::PreTranslateMessage(message);
}

void CPngButton::PreSubclassWindow()
{
    // The type is one value in the low style bits, so the old one is cleared as the new one is
    // set. Without the owner-draw type Windows would not ask for DrawItem.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CPngButton::LoadImages(const wchar_t* normalPath, const wchar_t* pressedPath, const wchar_t* disabledPath)
{
    ParentBackground = 1;
    NormalImage = std::make_unique<Gdiplus::Bitmap>(normalPath != nullptr ? normalPath : L"");
    PressedImage = std::make_unique<Gdiplus::Bitmap>(pressedPath != nullptr ? pressedPath : L"");
    DisabledImage = std::make_unique<Gdiplus::Bitmap>(disabledPath != nullptr ? disabledPath
                                                      : normalPath != nullptr ? normalPath
                                                                              : L"");
    // One factor for both sides, as everywhere in the console's layout: the picture keeps its shape.
    DrawWidth = static_cast<int>(NormalImage->GetWidth() * theApp.LayoutScale());
    // Truncated like the width: at a factor of 1.25 a side of 30 pixels is drawn 37 long.
    DrawHeight = static_cast<int>(NormalImage->GetHeight() * theApp.LayoutScale());

    // MoveWindow places a child in its parent's client coordinates, hence the conversion. The top
    // left corner stays where it is and only the size changes.
    CRect placed;
    GetWindowRect(&placed);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&placed);
    ButtonRect = CRect(placed.left, placed.top, placed.left + DrawWidth, placed.top + DrawHeight);
    MoveWindow(&ButtonRect, TRUE);
    // The captured background fits the old size, so the next drawing takes a new one.
    Background.Reset();
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
}

void CPngButton::SetCaption(int textOffsetX, int textOffsetY, int, const std::wstring& caption, COLORREF textColour,
                            int fontSize, int verticalCaption)
{
    Caption = caption;
    TextOffsetX = textOffsetX;
    TextOffsetY = textOffsetY;
    TextColour = textColour;
    FontSize = fontSize;
    VerticalCaption = verticalCaption;
    TextFormat = DT_CENTER;
    DefaultTextLayout = 0;
    Invalidate();
}

// Disabled is tested first, yet a highlighted button shows the pressed picture even then. The
// pointer is borrowed from the button and is null before LoadImages.
Gdiplus::Bitmap* CPngButton::ChoosePicture(UINT itemState) const
{
    if (itemState & ODS_DISABLED)
        return Highlighted ? PressedImage.get() : DisabledImage.get();
    if ((itemState & ODS_SELECTED) || Highlighted || PressedLook)
        return PressedImage.get();
    return NormalImage.get();
}

void CPngButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    HDC dc = item->hDC;
    // Saving and restoring the DC undoes the text colour and background mode that DrawCaption
    // sets.
    const int saved = SaveDC(dc);
    CRect client;
    GetClientRect(&client);
    if (ParentBackground)
        DrawParentBackground(dc, client);

    Gdiplus::Bitmap* picture = ChoosePicture(item->itemState);
    if (picture != nullptr && picture->GetLastStatus() == Gdiplus::Ok) {
        // The whole picture: a source size worked back from the truncated drawing size
        // would drop the picture's last rows and columns, and with them its frame.
        Gdiplus::Graphics graphics(dc);
        graphics.DrawImage(picture, Gdiplus::Rect(0, 0, DrawWidth, DrawHeight), 0, 0,
                           static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight()),
                           Gdiplus::UnitPixel);
    }
    DrawCaption(dc, item->rcItem);
    RestoreDC(dc, saved);
}

void CPngButton::DrawParentBackground(HDC dc, const RECT& client)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    CWnd* parent = GetParent();
    if (!Background && parent != nullptr) {
        // The parent's pixels under the button, taken once: later drawings would
        // otherwise find the button's own earlier picture there. Where the button
        // stands now: owners move it after LoadImages.
        GetWindowRect(&ButtonRect);
        parent->ScreenToClient(&ButtonRect);
        ScopedGetDC parentDc(parent->GetSafeHwnd());
        Background = OwnedBitmapDC::CopyOf(parentDc.Get(), ButtonRect.left, ButtonRect.top, width, height);
    }
    if (Background)
        BitBlt(dc, 0, 0, width, height, Background.Get(), 0, 0, SRCCOPY);
}

void CPngButton::DrawCaption(HDC dc, const RECT& itemRect) const
{
    OwnedFont font(CreateFont(static_cast<int>(FontSize * theApp.LayoutScale()), 0, 0, 0, FontWeight, 0, 0, 0,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                              L"Microsoft YaHei UI Light"));
    // Declared after the font and so destroyed before it: a font should not be deleted while a DC
    // still holds it.
    ScopedSelectObject selection(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TextColour);
    RECT text = itemRect;
    // DT_VCENTER works only together with DT_SINGLELINE, so line breaks take effect only in the
    // offset layout below.
    if (DefaultTextLayout) {
        DrawText(dc, Caption.c_str(), static_cast<int>(Caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        text.left += TextOffsetX;
        text.top += TextOffsetY;
        std::wstring shown;
        if (VerticalCaption) {
            // One character per line: "AB" becomes "A\nB\n", and DrawText breaks at each newline.
            for (const wchar_t c : Caption) {
                shown += c;
                shown += L'\n';
            }
        } else {
            shown = Caption;
        }
        DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &text, TextFormat);
    }
}

void CPngButton::InvalidateMainWindowUnderButton() const
{
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr)
        return;
    // Goes through screen coordinates, since the main window need not be the button's direct
    // parent.
    CRect under;
    GetWindowRect(&under);
    main->ScreenToClient(&under);
    main->InvalidateRect(&under, TRUE);
}

void CPngButton::OnMouseMove(UINT, CPoint)
{
    // A tracking request ends with its leave message, where the flag is cleared so that the next
    // move asks again. A failed request leaves the flag at 0 and is repeated at the next move.
    if (!Tracking) {
        TRACKMOUSEEVENT track = {sizeof track, TME_HOVER | TME_LEAVE, m_hWnd, 1};
        Tracking = TrackMouseEvent(&track) ? 1 : 0;
    }
    Default();
}

void CPngButton::OnMouseHover(UINT, CPoint)
{
    PressedLook = 0;
    Invalidate();
}

void CPngButton::OnMouseLeave()
{
    Tracking = 0;
    PressedLook = 0;
    Invalidate();
    InvalidateMainWindowUnderButton();
}

void CPngButton::OnLButtonDown(UINT, CPoint)
{
    PressedLook = 1;
    Invalidate();
    InvalidateMainWindowUnderButton();
    // Hands the original message to the system button, which captures the mouse and turns the
    // later release into a click.
    Default();
}

void CPngButton::OnLButtonUp(UINT, CPoint)
{
    // The look is settled before Default, because the owner's click handler runs inside that call.
    PressedLook = 0;
    Invalidate();
    Default();
}

void CPngButton::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A quick second click is a second press, so two quick clicks give two clicks.
    SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}

BOOL CPngButton::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, so none is painted ahead of DrawItem, which lays down the
    // parent's pixels itself.
    return TRUE;
}
