/*
 * Shows a two-choice warning from texts the caller has set. The button captions are copied into
 * the controls once, as the dialog opens, while the heading and detail are read again at each
 * paint, over the ground the erase handler fills. Both button handlers end the dialog through the
 * base class, so the choice reaches the caller as the modal result.
 */
#include "lumora/walls/WarningDlg.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/UiFont.h"
#include "lumora/foundation/VantryApp.h"

namespace {

// Draws `text` word-wrapped and centred into `area` in a font of `height` pixels.
void DrawWrapped(CDC& dc, const std::wstring& text, RECT area, int height, int weight, COLORREF colour)
{
    const OwnedFont font = MakeUiFont(height, weight);
    // Declared after the font so that it is destroyed first: the font is out of the context before
    // it is freed.
    const ScopedSelectObject selection(dc, font.Get());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colour);
    dc.DrawText(text, &area, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
}

} // namespace

BEGIN_MESSAGE_MAP(CWarningDlg, CDialog)
    ON_BN_CLICKED(CWarningDlg::kLeftButton, &CWarningDlg::OnLeftButton)
    ON_BN_CLICKED(CWarningDlg::kRightButton, &CWarningDlg::OnRightButton)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

BOOL CWarningDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(CLanguageTable::GetInstance()->Translate(L"UI_WARNING"));
    SetDlgItemText(kLeftButton, LeftButtonText);
    SetDlgItemText(kRightButton, RightButtonText);
    return TRUE;
}

// The platform's dialog ground is dark; the box's black and grey texts need the
// light button face to be legible.
BOOL CWarningDlg::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CWarningDlg::OnPaint()
{
    CPaintDC dc(this);
    // DrawWrapped changes the text colour and background mode; the matching restore undoes both.
    const int saved = dc.SaveDC();
    CRect area;
    GetClientRect(&area);
    area.top += 30;
    area.left += 50;
    area.right -= 50;
    DrawWrapped(dc, HeadText, area, static_cast<int>(theApp.LayoutScale() * 20.0), 20, RGB(0, 0, 0));
    // These insets add to the heading's: in a client 400 wide the heading spans 50 to 350 and the
    // detail 80 to 320, starting 60 down.
    area.top += 30;
    area.left += 30;
    area.right -= 30;
    DrawWrapped(dc, DetailText, area, static_cast<int>(theApp.LayoutScale() * 16.0), 16, RGB(150, 150, 150));
    dc.RestoreDC(saved);
}

BOOL CWarningDlg::OnHelpInfo(HELPINFO*)
{
    return FALSE;
}

void CWarningDlg::OnLeftButton()
{
    OnCancel();
}

void CWarningDlg::OnRightButton()
{
    OnOK();
}
