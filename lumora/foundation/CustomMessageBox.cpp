/*
 * Runs a modal dialog from template 177 and returns which of its two buttons ended it.
 * ShowCustomMessageBox starts the modal loop; OnInitDialog then ties the button objects to their
 * controls, fits the box to the screen, and skins and places the buttons by BoxType. From there on
 * the message handlers leave the look to DarkLook, apart from the text, which OnPaint draws
 * itself. A click handler ends the loop with IDOK or IDCANCEL, and DoModal hands that value back.
 */
#include "lumora/foundation/CustomMessageBox.h"

#include "lumora/foundation/DarkLook.h"
#include "lumora/foundation/LanguageTable.h"
#include "platform/gdi/GdiScoped.h"

namespace {

constexpr UINT BoxTemplate = 177;
constexpr int OkButtonId = 1030;
constexpr int CancelButtonId = 1038;

} // namespace

BEGIN_MESSAGE_MAP(CCustomMessageBox, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_NCHITTEST()
    ON_BN_CLICKED(OkButtonId, &CCustomMessageBox::OnBtnOk)
    ON_BN_CLICKED(CancelButtonId, &CCustomMessageBox::OnBtnCancel)
END_MESSAGE_MAP()

CCustomMessageBox::CCustomMessageBox(const std::wstring& messageText, const std::wstring& captionText, int boxType,
                                     CWnd* parent)
    : CDialog(BoxTemplate, parent), MessageText(messageText), CaptionText(captionText), BoxType(boxType)
{
}

void CCustomMessageBox::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, OkButtonId, OkButton);
    DDX_Control(exchange, CancelButtonId, CancelButton);
}

BOOL CCustomMessageBox::OnInitDialog()
{
    // The base call runs DoDataExchange, so it must come first: before it the button objects have
    // no window to skin or move.
    CDialog::OnInitDialog();
    DarkLook::FitToScreen(this);
    DarkLook::SkinButton(OkButton, L"UI_BUTTON_OK");
    DarkLook::SkinButton(CancelButton, L"UI_BUTTON_CANCEL");
    // OK is the default: it always shows its pressed picture, in bold.
    OkButton.Highlighted = 1;
    // Set after SkinButton, which prepares the caption, and followed by a repaint so that the new
    // weight shows.
    OkButton.FontWeight = FW_BOLD;
    OkButton.Invalidate();
    // Comes after FitToScreen because the row is worked out from the client area at its final
    // size.
    PlaceButtons();
    return TRUE;
}

void CCustomMessageBox::PlaceButtons()
{
    CRect client;
    GetClientRect(&client);
    // At a layout factor of 1 the buttons are 80 high, so a top 130 above the bottom leaves 50
    // free below them.
    constexpr int fromBottom = 130;
    switch (BoxType) {
    case 1:
        CancelButton.ShowWindow(SW_HIDE);
        DarkLook::PlaceButtonRow(client, fromBottom, OkButton, nullptr);
        break;
    // Cancel is passed as the first button here, since a row with no second button centres its
    // first one.
    case 2:
        OkButton.ShowWindow(SW_HIDE);
        DarkLook::PlaceButtonRow(client, fromBottom, CancelButton, nullptr);
        break;
    case 3:
        DarkLook::PlaceButtonRow(client, fromBottom, OkButton, &CancelButton);
        break;
    default:
        break;
    }
}

BOOL CCustomMessageBox::PreTranslateMessage(MSG* message)
{
    // Swallowed before the dialog's own key handling can turn Enter into IDOK or Esc into IDCANCEL
    // and close the box.
    if (message->message == WM_KEYDOWN && (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(message);
}

LRESULT CCustomMessageBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The default processing may draw a frame, so the strips are painted over it afterwards; its
    // result is kept and returned unchanged.
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    DarkLook::PaintFrameAfter(this, message);
    return result;
}

BOOL CCustomMessageBox::OnEraseBkgnd(CDC* dc) { return DarkLook::EraseBackground(this, dc); }

void CCustomMessageBox::OnPaint()
{
    CPaintDC dc(this);
    CRect text;
    GetClientRect(&text);
    text.top += DarkLook::Scaled(80);
    text.left += DarkLook::Scaled(30);
    text.right -= DarkLook::Scaled(30);
    const OwnedFont font(CreateFont(DarkLook::Scaled(30), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                    L"Microsoft YaHei UI Light"));
    // Declared after the font, so it is destroyed before it: GDI must not delete a font that a
    // device context still has selected.
    const ScopedSelectObject selection(dc, font.Get());
    dc.SetTextColor(RGB(240, 240, 240));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(MessageText, &text, DT_CENTER | DT_WORDBREAK);
}

void CCustomMessageBox::OnSize(UINT type, int cx, int cy)
{
    // The rounded region has a fixed size, so it is rebuilt from the window's current size after
    // each change.
    CDialog::OnSize(type, cx, cy);
    DarkLook::RoundCorners(this);
}

// Dragging by any point that is not a button moves the box.
LRESULT CCustomMessageBox::OnNcHitTest(CPoint point) { return DarkLook::ClientAsCaption(CDialog::OnNcHitTest(point)); }

void CCustomMessageBox::OnBtnOk()
{
    EndDialog(IDOK);
}

void CCustomMessageBox::OnBtnCancel()
{
    EndDialog(IDCANCEL);
}

INT_PTR ShowCustomMessageBox(const std::wstring& messageText, const std::wstring& captionText, int boxType,
                             CWnd* parent)
{
    CCustomMessageBox box(messageText, captionText, boxType, parent);
    return box.DoModal();
}
