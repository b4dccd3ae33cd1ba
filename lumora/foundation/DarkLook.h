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

// Where a 220-pixel button's caption starts, by the application's DpiZoom.
POINT ButtonCaptionOffset();
// The boxes' OK or Cancel look: "button-01" pictures and the translated caption.
void SkinButton(CPngButton& button, const wchar_t* captionKey);

} // namespace DarkLook
