/*
 * Draws an edit box with its own colours, frame and cursor, centres a single line of text
 * vertically and filters typed characters. The text area gets its look from CtlColor and
 * OnEraseBkgnd, the border from OnNcPaint, and OnNcCalcSize decides where one ends and the other
 * begins. A change of text leads to RedrawWhole, which has both parts painted again.
 */
#include "lumora/foundation/PFEdit.h"

#include "platform/mfc/WindowDC.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CPFEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_MESSAGE(WM_SETTEXT, &CPFEdit::OnSetText)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CPFEdit::OnChange)
    ON_WM_SETCURSOR()
    ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

COLORREF BrushColour(HBRUSH brush)
{
    LOGBRUSH description{};
    return brush != nullptr && GetObject(brush, sizeof description, &description) ? description.lbColor : RGB(0, 0, 0);
}

COLORREF PenColour(HPEN pen)
{
    LOGPEN description{};
    return pen != nullptr && GetObject(pen, sizeof description, &description) ? description.lopnColor : RGB(0, 0, 0);
}

bool IsAcceptedWithoutAnyCharacter(UINT character)
{
    return (character >= L'0' && character <= L'9') || character == 8 || character == L'.' || character == 16;
}

} // namespace

CPFEdit::~CPFEdit()
{
    // The box owns these three handles, so they must not be shared with other windows or deleted
    // elsewhere. The cursor is not deleted here.
    for (HGDIOBJ owned : {static_cast<HGDIOBJ>(Font), static_cast<HGDIOBJ>(BackBrush), static_cast<HGDIOBJ>(FramePen)}) {
        if (owned != nullptr)
            DeleteObject(owned);
    }
}

BOOL CPFEdit::PreTranslateMessage(MSG* message)
{
    // Made at the first message, when the window exists. If Create fails, the object is dropped
    // and the next message tries again.
    if (ToolTip == nullptr) {
        auto made = std::make_unique<CToolTipCtrl>();
        if (made->Create(this)) {
            made->Activate(FALSE);
            ToolTip = std::move(made);
        }
    }
    if (ToolTip != nullptr)
        ToolTip->RelayEvent(message);
    return CEdit::PreTranslateMessage(message);
}

void CPFEdit::PreSubclassWindow()
{
    // Centring is meant for one line of text, so any of these multi-line styles turns it off.
    if (GetStyle() & (ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN))
        CentreVertically = 0;
    if (GetExStyle() & WS_EX_TRANSPARENT)
        Transparent = 1;
}

HBRUSH CPFEdit::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(TextColour);
    if (Font != nullptr)
        dc->SelectObject(Font);
    dc->SetBkMode(TRANSPARENT);
    return Transparent ? static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)) : BackBrush;
}

BOOL CPFEdit::OnEraseBkgnd(CDC* dc)
{
    if (!Transparent)
        return TRUE;
    CRect client;
    GetClientRect(&client);
    CWnd* parent = GetParent();
    if (!Background && parent != nullptr) {
        // The parent's pixels under the box, taken at the first erase before the
        // box has drawn over them.
        CRect under = client;
        // Goes through screen coordinates, because the box and its parent each count from their
        // own client corner. The copy is kept, so later erases show the parent as it looked at the
        // first one.
        ClientToScreen(&under);
        parent->ScreenToClient(&under);
        CClientDC parentDc(parent);
        Background = OwnedBitmapDC::CopyOf(parentDc, under.left, under.top, client.Width(), client.Height());
    }
    if (Background)
        BitBlt(dc->GetSafeHdc(), 0, 0, client.Width(), client.Height(), Background.Get(), 0, 0, SRCCOPY);
    return TRUE;
}

void CPFEdit::OnNcPaint()
{
    CRect window;
    GetWindowRect(&window);
    // A window DC counts from the window's outer corner, so the rectangle starts at 0,0 and not at
    // the screen position.
    const CRect whole(0, 0, window.Width(), window.Height());
    CWindowDC dc(this);
    const OwnedBrush fill(CreateSolidBrush(BrushColour(BackBrush)));
    dc.FillRect(&whole, fill.Get());
    const OwnedBrush frame(CreateSolidBrush(PenColour(FramePen)));
    dc.FrameRect(&whole, frame.Get());
}

void CPFEdit::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params)
{
    // The base class goes first: it turns the proposed window rectangle into the client rectangle
    // that is narrowed below.
    CEdit::OnNcCalcSize(calcValidRects, params);
    if (!CentreVertically || params == nullptr)
        return;
    TEXTMETRIC metrics{};
    {
        CClientDC dc(this);
        // Declared after the DC and so destroyed before it, which puts the old font back while the
        // DC is still valid.
        ScopedSelectObject font(dc, Font != nullptr ? static_cast<HGDIOBJ>(Font) : GetStockObject(DEFAULT_GUI_FONT));
        GetTextMetrics(dc, &metrics);
    }

    RECT& client = params->rgrc[0];
    // Half the height left over by the text, at least 0 for a font taller than the box. With a
    // height of 30, a text height of 16, no leading and a frameY of 2, the margin is 7: the top
    // moves down 9, the bottom up 5, and 16 remain.
    const int margin = std::max(0, static_cast<int>((client.bottom - client.top) - metrics.tmExternalLeading -
                                                    metrics.tmHeight) /
                                       2);
    const int frameX = GetSystemMetrics(SM_CXFRAME) / 2;
    const int frameY = GetSystemMetrics(SM_CYFRAME) / 2;
    client.left += frameX;
    client.right -= frameY;
    client.top += margin + frameY;
    client.bottom += frameY - margin;
}

LRESULT CPFEdit::OnSetText(WPARAM, LPARAM)
{
    // The control takes the new text first, so the redraw shows it.
    const LRESULT result = Default();
    RedrawWhole();
    return result;
}

// The owner still hears of the change.
BOOL CPFEdit::OnChange()
{
    RedrawWhole();
    return FALSE;
}

void CPFEdit::RedrawWhole()
{
    // RDW_FRAME is needed for the border to be painted again too; invalidating alone covers the
    // client area.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

BOOL CPFEdit::OnSetCursor(CWnd*, UINT, UINT)
{
    if (Cursor == nullptr)
        return FALSE;
    SetCursor(Cursor);
    return TRUE;
}

void CPFEdit::OnChar(UINT character, UINT, UINT)
{
    // A character that is not passed to Default never reaches the control, so it is dropped
    // without a sound or message.
    if (AnyCharacter || IsAcceptedWithoutAnyCharacter(character))
        Default();
}
