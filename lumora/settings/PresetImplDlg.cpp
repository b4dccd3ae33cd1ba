/*
 * Offers Save and Recall for one quick preset and leaves the work to the main window. Both buttons
 * go through HandToMainWindow, which sends the matching message with Slot and closes with IDOK;
 * the close button ends with IDCANCEL. The dialog reads the settings document only to decide
 * whether Recall can be pressed.
 */
#include "lumora/settings/PresetImplDlg.h"

#include "lumora/foundation/DarkLook.h"
#include "lumora/foundation/DialogKeyFilter.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/UiFont.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/settings/PresetCapture.h"

BEGIN_MESSAGE_MAP(CPresetImplDlg, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
    ON_WM_SIZE()
    ON_BN_CLICKED(kCloseId, &CPresetImplDlg::OnBtnClose)
    ON_BN_CLICKED(kSaveId, &CPresetImplDlg::OnBtnSave)
    ON_BN_CLICKED(kRecallId, &CPresetImplDlg::OnBtnRecall)
END_MESSAGE_MAP()

void CPresetImplDlg::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, kCloseId, CloseButton);
    DDX_Control(exchange, kSaveId, SaveButton);
    DDX_Control(exchange, kRecallId, RecallButton);
}

BOOL CPresetImplDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the three button members to their
    // controls; they cannot be skinned or moved before it.
    CDialog::OnInitDialog();
    DarkLook::FitToScreen(this);
    // Save is always drawn pressed, with a bold caption.
    DarkLook::SkinButton(SaveButton, L"UI_PRESET9");
    SaveButton.Highlighted = 1;
    SaveButton.FontWeight = FW_BOLD;
    SaveButton.Invalidate();
    DarkLook::SkinButton(RecallButton, L"UI_PRESET10");

    CRect client;
    GetClientRect(&client);
    // Only the position is scaled, not the size. At a scale of 1 and a client 800 wide, the button
    // runs from 706 to 780, 20 short of the right edge.
    CloseButton.MoveWindow(client.Width() - DarkLook::Scaled(94), DarkLook::Scaled(20), 74, 66);
    // The close picture keeps its own size (the button takes it from the place
    // given): squeezed into 74 x 66 its right edge would be cut off.
    const std::wstring& skins = theApp.SkinFolder;
    CloseButton.LoadImages((skins + L"Close.png").c_str(), (skins + L"Close_pre.png").c_str(), nullptr);
    DarkLook::PlaceButtonRow(client, 180, SaveButton, &RecallButton);
    // With nothing stored for the slot there is nothing to recall. This is checked once, when the
    // dialog opens.
    RecallButton.EnableWindow(CSettingsDocument::GetInstance()->GetPreset(QuickPresetKey(Slot)).empty() ? FALSE
                                                                                                          : TRUE);
    return TRUE;
}

BOOL CPresetImplDlg::PreTranslateMessage(MSG* message) { return FilterEnterEscape(this, message); }

LRESULT CPresetImplDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class handles the message first, so that the frame is drawn over whatever the
    // handling painted.
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    DarkLook::PaintFrameAfter(this, message);
    return result;
}

BOOL CPresetImplDlg::OnEraseBkgnd(CDC* dc) { return DarkLook::EraseBackground(this, dc); }

LRESULT CPresetImplDlg::OnNcHitTest(CPoint point) { return DarkLook::ClientAsCaption(CDialog::OnNcHitTest(point)); }

void CPresetImplDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    DarkLook::RoundCorners(this);
}

void CPresetImplDlg::OnPaint()
{
    CPaintDC dc(this);
    const int saved = dc.SaveDC();
    CRect text;
    GetClientRect(&text);
    // Starts the text below the close button's top edge and insets it on both sides; DT_WORDBREAK
    // wraps a long translation within that width.
    text.top += DarkLook::Scaled(80);
    text.left += DarkLook::Scaled(30);
    text.right -= DarkLook::Scaled(30);
    const OwnedFont font = MakeUiFont(DarkLook::Scaled(30), FW_NORMAL);
    dc.SelectObject(font.Get());
    dc.SetTextColor(RGB(240, 240, 240));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(CLanguageTable::GetInstance()->Translate(L"UI_PRESET_OPERATE"), &text, DT_CENTER | DT_WORDBREAK);
    // Must stay explicit: `font` was declared after `dc` and is destroyed before it, so it has to
    // be out of the DC by then.
    dc.RestoreDC(saved);
}

void CPresetImplDlg::OnBtnClose() { EndDialog(IDCANCEL); }

void CPresetImplDlg::OnBtnSave() { HandToMainWindow(UM_PRESET_SAVE); }

void CPresetImplDlg::OnBtnRecall() { HandToMainWindow(UM_PRESET_RECALL); }

void CPresetImplDlg::HandToMainWindow(UINT message)
{
    // SendMessage returns only when the main window has handled the message, so the dialog stays
    // open until then. Without a main window nothing is sent, yet the dialog still closes with
    // IDOK.
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
        main->SendMessage(message, static_cast<WPARAM>(Slot), 0);
    EndDialog(IDOK);
}
