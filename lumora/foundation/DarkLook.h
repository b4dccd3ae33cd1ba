#pragma once
// The look of the console's small dark pop-ups (message box, custom layout dialog,
// quick-preset popup): a plain dark ground, a client area that drags the box like a
// caption, corners rounded by a 15 x 15 region, and the frame the layer might draw
// painted over in the ground's colour. Each box calls these from its own handlers.
#include "platform/mfc/Afx.h"

class CPngButton;

namespace DarkLook {

constexpr COLORREF kBoxColour = RGB(15, 32, 57);

// WM_ERASEBKGND: fills the client area; returns TRUE.
BOOL EraseBackground(CWnd* box, CDC* dc);
// WM_NCHITTEST: the default answer with the client area turned into the caption.
LRESULT ClientAsCaption(LRESULT defaultHit);
// WM_SIZE, after the default processing: rounds the window's corners.
void RoundCorners(CWnd* box);
// After the default processing of any message: repaints the frame strips for the
// messages that may have drawn a frame, while the window exists.
void PaintFrameAfter(CWnd* box, UINT message);

// A box is drawn for 1920 x 1080 like the rest of the console: its lengths and fonts
// go by the layout factor, so its buttons, their captions and its text keep their
// places in it on any desktop.
int Scaled(double length);
// Sizes the box to its template's size by the layout factor and centres it on the screen.
void FitToScreen(CWnd* box);

// Where a button's caption starts, by the layout factor and the application's DpiZoom.
POINT ButtonCaptionOffset();
// The boxes' OK or Cancel look: "button-01" pictures and the translated caption.
void SkinButton(CPngButton& button, const wchar_t* captionKey);
// Places the boxes' skinned buttons, 220 x 80 by the layout factor, in the box's row,
// its top `fromBottom` above the client's bottom: `first` alone centred, or `first`
// and `second` side by side 50 apart, centred together.
void PlaceButtonRow(const CRect& client, int fromBottom, CPngButton& first, CPngButton* second);

} // namespace DarkLook
