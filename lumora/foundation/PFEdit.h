#pragma once
// A single-line edit box that paints its own frame and background, centres its
// text vertically, can show its parent's background, and can take digits only.
#include "platform/gdi/GdiScoped.h"
#include "platform/mfc/Afx.h"

#include <memory>

class CPFEdit : public CEdit {
public:
    CPFEdit() = default;
    ~CPFEdit() override;

    // Set by the owner dialog when it builds the box; the box owns the GDI objects.
    COLORREF TextColour = RGB(0, 0, 0);
    HCURSOR Cursor = nullptr;
    HFONT Font = nullptr;
    HBRUSH BackBrush = nullptr;
    // Only its colour is used: the frame is one pixel wide.
    HPEN FramePen = nullptr;
    // 0: only digits, backspace, "." and character 16 are typed; the one box of this
    // kind, a name box, takes any character.
    int AnyCharacter = 1;

    // Makes sure the tool tip exists, then relays the message to it.
    BOOL PreTranslateMessage(MSG* message) override;

protected:
    void PreSubclassWindow() override;
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnNcPaint();
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    BOOL OnChange();
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnChar(UINT character, UINT repeat, UINT flags);

    DECLARE_MESSAGE_MAP()

private:
    void RedrawWhole();

    int Transparent = 0;
    int CentreVertically = 1;
    OwnedBitmapDC Background;
    // Made deactivated before the first message the box pre-translates; it shows
    // nothing, as the box registers no tool with it.
    std::unique_ptr<CToolTipCtrl> ToolTip;
};
