#pragma once
// A push button drawn from PNG skin pictures (normal, pressed, disabled) with an
// optional caption over the picture, a press look under the mouse, and the
// parent's background showing through its transparent parts.
#include "platform/gdi/GdiScoped.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/mfc/Afx.h"

#include <memory>
#include <string>

class CPngButton : public CButton {
public:
    CPngButton();
    ~CPngButton() override;

    // Full paths; a null disabled path uses the normal picture. The button takes
    // the normal picture's size, scaled by the layout factor.
    void LoadImages(const wchar_t* normalPath, const wchar_t* pressedPath, const wchar_t* disabledPath);
    // From here on the caption starts at the offsets and is centred only horizontally.
    void SetCaption(int textOffsetX, int textOffsetY, int unused, const std::wstring& caption, COLORREF textColour,
                    int fontSize, int verticalCaption);
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    const std::wstring& CaptionText() const { return Caption; }

    // Set by the owner, then redrawn: always show the pressed picture; caption weight;
    // a flag of the owner's own.
    int Highlighted = 0;
    int FontWeight = FW_NORMAL;
    int UserFlag = 1;
    // Optional, set by the owner: it then hears of the mouse moves, presses and
    // releases before the button handles them. Nothing in the console sets one.
    std::unique_ptr<CToolTipCtrl> ToolTip;

    BOOL PreTranslateMessage(MSG* message) override;

protected:
    void PreSubclassWindow() override;
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseHover(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);

    DECLARE_MESSAGE_MAP()

private:
    Gdiplus::Bitmap* ChoosePicture(UINT itemState) const;
    void DrawParentBackground(HDC dc, const RECT& client);
    void DrawCaption(HDC dc, const RECT& itemRect) const;
    void InvalidateMainWindowUnderButton() const;

    int Tracking = 0;
    int PressedLook = 0;
    int DrawWidth = 0;
    int DrawHeight = 0;
    std::unique_ptr<Gdiplus::Bitmap> NormalImage;
    std::unique_ptr<Gdiplus::Bitmap> PressedImage;
    std::unique_ptr<Gdiplus::Bitmap> DisabledImage;
    CRect ButtonRect;
    OwnedBitmapDC Background;
    std::wstring Caption;
    COLORREF TextColour = RGB(0, 0, 0);
    UINT TextFormat = DT_CENTER;
    int TextOffsetX = 0;
    int TextOffsetY = 0;
    int DefaultTextLayout = 1;
    int FontSize = 0;
    int VerticalCaption = 0;
    int ParentBackground = 0;
};
