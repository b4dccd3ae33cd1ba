/*
 * Collects a name for a custom layout and closes with OK only when the name passes
 * CustomLayoutNameRefusal. The caller fills in the group, device and taken names first; OnBtnOk
 * then reads the box into EnteredName, checks it against them and either ends the dialog or shows
 * the reason and stays open. The remaining handlers give the box its dark look through the
 * DarkLook helpers.
 */
#include "lumora/walls/CustomizeLayoutDlg.h"

#include "lumora/foundation/CustomMessageBox.h"
#include "lumora/foundation/DarkLook.h"
#include "lumora/foundation/DialogKeyFilter.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UiFont.h"

#include <algorithm>

namespace {

constexpr int NameBoxId = CCustomizeLayoutDlg::kNameBoxId;
constexpr int OkButtonId = CCustomizeLayoutDlg::kOkId;
constexpr int CancelButtonId = CCustomizeLayoutDlg::kCancelId;
// The stored key "group||device||name" has room for this many bytes.
constexpr size_t KeyLimit = 254;

// "|" would break up the stored key and ";" the command text. The ranges cover the control
// characters below 0x20, 0x7F and 0x80 to 0x9F; iswspace adds the blanks.
bool IsRefusedCharacter(wchar_t c)
{
    return c == L'|' || c == L';' || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || std::iswspace(c);
}

} // namespace

const wchar_t* CustomLayoutNameRefusal(const std::string& group, const std::string& device, const std::string& name,
                                       const std::vector<std::string>& taken)
{
    if (name.empty())
        return L"NOTIFY_PRESET_NAME_NULL";
    // Characters are tested, not bytes: the UTF-8 form of "À" is C3 80, and its second byte alone
    // would look like a refused control character.
    const std::wstring wide = Utf8ToWide(name);
    if (std::any_of(wide.begin(), wide.end(), IsRefusedCharacter) ||
        group.size() + device.size() + name.size() + 4 > KeyLimit)
        return L"NOTIFY_LAYOUT_NAME_INVALID";
    // The comparison is exact, so "Wall" is accepted beside "wall".
    if (std::find(taken.begin(), taken.end(), name) != taken.end())
        return L"NOTIFY_LAYOUT_NAME_EXISTS";
    return nullptr;
}

BEGIN_MESSAGE_MAP(CCustomizeLayoutDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_SIZE()
    ON_BN_CLICKED(OkButtonId, &CCustomizeLayoutDlg::OnBtnOk)
    ON_BN_CLICKED(CancelButtonId, &CCustomizeLayoutDlg::OnBtnCancel)
END_MESSAGE_MAP()

CCustomizeLayoutDlg::CCustomizeLayoutDlg(CWnd*) : CDialog(kTemplateId, nullptr) {}

// Runs once from the base OnInitDialog, which attaches the three control members to their windows,
// and again at each UpdateData(TRUE), which copies the box into EnteredName.
void CCustomizeLayoutDlg::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, NameBoxId, EnteredName);
    DDX_Control(exchange, OkButtonId, OkButton);
    DDX_Control(exchange, CancelButtonId, CancelButton);
    DDX_Control(exchange, NameBoxId, NameBox);
}

BOOL CCustomizeLayoutDlg::OnInitDialog()
{
    // Must come first: the buttons and the name box have no windows attached until the base call
    // has exchanged the data.
    CDialog::OnInitDialog();
    DarkLook::FitToScreen(this);
    CRect client;
    // Read after FitToScreen, so the layout follows whatever size that leaves. A client 900 wide
    // with a box of 300 puts the box at (900 - 300) / 2 = 300.
    GetClientRect(&client);
    NameBox.MoveWindow((client.Width() - DarkLook::Scaled(300)) / 2, DarkLook::Scaled(120), DarkLook::Scaled(300),
                       DarkLook::Scaled(45));
    DarkLook::SkinButton(OkButton, L"UI_BUTTON_OK");
    OkButton.Highlighted = 1;
    OkButton.FontWeight = FW_BOLD;
    OkButton.Invalidate();
    DarkLook::SkinButton(CancelButton, L"UI_BUTTON_CANCEL");
    DarkLook::PlaceButtonRow(client, 130, OkButton, &CancelButton);

    NameBox.BackBrush = CreateSolidBrush(RGB(240, 240, 240));
    NameBox.FramePen = CreatePen(PS_DOT, 2, RGB(240, 240, 240));
    NameBox.TextColour = RGB(37, 37, 38);
    // Release takes the handle out of its temporary owner, which would otherwise delete the font
    // at the end of this statement while the box still uses it.
    NameBox.Font = MakeUiFont(DarkLook::Scaled(32), FW_NORMAL).Release();
    // Moves and resizes nothing; SWP_FRAMECHANGED makes the box work out its non-client frame
    // again.
    NameBox.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    NameBox.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(NameBox.Font), TRUE);
    return TRUE;
}

BOOL CCustomizeLayoutDlg::PreTranslateMessage(MSG* message)
{
    return FilterEnterEscape(this, message, OkButtonId, CancelButtonId);
}

LRESULT CCustomizeLayoutDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The default handling runs first, so what it paints cannot cover the frame drawn afterwards.
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    DarkLook::PaintFrameAfter(this, message);
    return result;
}

BOOL CCustomizeLayoutDlg::OnEraseBkgnd(CDC* dc) { return DarkLook::EraseBackground(this, dc); }

LRESULT CCustomizeLayoutDlg::OnNcHitTest(CPoint point)
{
    return DarkLook::ClientAsCaption(CDialog::OnNcHitTest(point));
}

void CCustomizeLayoutDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    DarkLook::RoundCorners(this);
}

void CCustomizeLayoutDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect text;
    GetClientRect(&text);
    text.top += DarkLook::Scaled(65);
    text.left += DarkLook::Scaled(30);
    text.right -= DarkLook::Scaled(30);
    // The order of these two lines matters: locals are destroyed in reverse, so the font is
    // deselected from the dc before it is deleted.
    const OwnedFont font = MakeUiFont(DarkLook::Scaled(28), FW_NORMAL);
    const ScopedSelectObject selection(dc, font.Get());
    dc.SetTextColor(RGB(240, 240, 240));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(CLanguageTable::GetInstance()->Translate(L"NOTIFY_SAVE_CUSTOZIME_LAYOUT_NAME"), &text,
                DT_CENTER | DT_WORDBREAK);
}

void CCustomizeLayoutDlg::OnBtnOk()
{
    // EnteredName holds the old text until this call; the check below depends on it.
    UpdateData(TRUE);
    const wchar_t* refusal = CustomLayoutNameRefusal(GroupName, DeviceName, WideToUtf8(EnteredName), TakenNames);
    if (refusal == nullptr) {
        CDialog::OnOK();
        return;
    }
    CLanguageTable& texts = *CLanguageTable::GetInstance();
    ShowCustomMessageBox(texts.Translate(refusal), texts.Translate(L"NOTIFY"), 1, this);
}

void CCustomizeLayoutDlg::OnBtnCancel() { CDialog::OnCancel(); }
