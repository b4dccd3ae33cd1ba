// The side panel's frame: controls, placement, heading, paging, presets, and the
// modal guard that keeps a retired panel alive until its handlers are done.
#include "lumora/walls/TVWallInfoDlg.h"

#include "lumora/foundation/DialogKeyFilter.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UiFont.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/settings/PresetCapture.h"
#include "lumora/settings/PresetImplDlg.h"
#include "lumora/walls/TVWallDlg.h"
#include "lumora/walls/SingleScreenLMDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"

namespace {

constexpr int UpButtonId = 1030;
constexpr int DownButtonId = 1038;
// Index i belongs to quick preset slot i + 1. The message map repeats these numbers as literals,
// so change both together.
constexpr int PresetButtonIds[3] = {1079, 1080, 1081};
constexpr COLORREF PanelColour = RGB(5, 14, 29);

// Cuts toward zero: at a layout scale of 1.5 a length of 91 becomes 136.
int Scaled(double length) { return static_cast<int>(length * theApp.LayoutScale()); }

// Hidden message window that deletes retired panels once the handler that deferred
// the deletion has returned, so no panel frame is left on the stack.
constexpr UINT ReapMessage = WM_USER + 1;
const wchar_t kReaperClass[] = L"CorvanePanelReaper";

LRESULT ReaperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ReapMessage) {
        // The message carries the pane in wParam and the panel in lParam, the order in which
        // ModalGuard's destructor posts them. The pane goes first, as in Retire, and may be null.
        delete reinterpret_cast<CWnd*>(wParam);
        delete reinterpret_cast<CTVWallInfoDlg*>(lParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND Reaper()
{
    // Created once, on the first deferred deletion. Its messages are dispatched on the thread that
    // made it, so that first call must come from the UI thread.
    static HWND reaper = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ReaperProc;
        windowClass.lpszClassName = kReaperClass;
        RegisterClassExW(&windowClass);
        return CreateWindowExW(0, kReaperClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }();
    return reaper;
}

} // namespace

// The panel's life as its guards see it; outlives the panel while a guard holds it.
struct PanelLife {
    // Null once the deletion has been posted, which marks the panel as already handed over.
    CTVWallInfoDlg* Panel = nullptr;
    CWnd* Pane = nullptr;
    int Holds = 0;
    bool Retired = false;
};

BEGIN_MESSAGE_MAP(CTVWallInfoDlg, CDialog)
    ON_MESSAGE(UM_APPLY_LAYOUT_ITEM, &CTVWallInfoDlg::OnApplyLayoutItem)
    ON_MESSAGE(UM_LAYOUT_LOCK_TOGGLE, &CTVWallInfoDlg::OnLayoutLockToggle)
    ON_MESSAGE(UM_LAYOUT_ITEM_UPDATE, &CTVWallInfoDlg::OnLayoutItemUpdate)
    ON_MESSAGE(UM_PRESET_SAVED, &CTVWallInfoDlg::OnPresetSaved)
    ON_MESSAGE(UM_PANEL_IGNORED, &CTVWallInfoDlg::OnPanelIgnored)
    ON_BN_CLICKED(UpButtonId, &CTVWallInfoDlg::OnBtnUp)
    ON_BN_CLICKED(DownButtonId, &CTVWallInfoDlg::OnBtnDown)
    ON_BN_CLICKED(1079, &CTVWallInfoDlg::OnBtnPreset1)
    ON_BN_CLICKED(1080, &CTVWallInfoDlg::OnBtnPreset2)
    ON_BN_CLICKED(1081, &CTVWallInfoDlg::OnBtnPreset3)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CTVWallInfoDlg::ModalGuard::ModalGuard(CTVWallInfoDlg* panel) : m_life(panel->m_life) { ++m_life->Holds; }

CTVWallInfoDlg::ModalGuard::~ModalGuard()
{
    // Only the last guard to go triggers the deletion: with a popup guard inside another handler's
    // guard, Holds falls from 2 to 1 and nothing happens yet. m_life is a shared pointer, so this
    // state can be read whatever becomes of the panel.
    if (--m_life->Holds == 0 && m_life->Retired && m_life->Panel != nullptr) {
        if (!::PostMessage(Reaper(), ReapMessage, reinterpret_cast<WPARAM>(m_life->Pane),
                           reinterpret_cast<LPARAM>(m_life->Panel)))
            return;
        // A further guard could be taken and released before the posted message is handled; the
        // null pointer keeps it from posting the same deletion twice.
        m_life->Panel = nullptr;
    }
}

// Runs from the initializer of m_life while the panel is still being constructed, so it may store
// the pointer but must not use the panel.
std::shared_ptr<PanelLife> CTVWallInfoDlg::NewPanelLife(CTVWallInfoDlg* panel)
{
    auto life = std::make_shared<PanelLife>();
    life->Panel = panel;
    return life;
}

bool CTVWallInfoDlg::ModalGuard::Retired() const { return m_life->Retired; }

void CTVWallInfoDlg::Retire()
{
    // Whichever pane pointer is set ends up here as a CWnd, so one delete serves all three pane
    // classes through the virtual destructor.
    CWnd* pane = WallPane;
    if (pane == nullptr)
        pane = MScenePane;
    if (pane == nullptr)
        pane = SingleScreenPane;
    // With no guard held both objects go at once. The panel deletes itself, so nothing may touch a
    // member after that and the function returns directly.
    if (m_life->Holds == 0) {
        delete pane;
        delete this;
        return;
    }
    // The guard's destructor reads Retired and Pane later, when Holds reaches 0. Until then both
    // objects stay valid and are merely hidden.
    m_life->Retired = true;
    m_life->Pane = pane;
    if (pane != nullptr && pane->GetSafeHwnd() != nullptr)
        pane->ShowWindow(SW_HIDE);
    if (GetSafeHwnd() != nullptr)
        ShowWindow(SW_HIDE);
}

void CTVWallInfoDlg::DoDataExchange(CDataExchange* exchange)
{
    // Run by CDialog::OnInitDialog, this ties the button members to the template's controls, so
    // they have windows before OnSize first places them.
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, UpButtonId, UpButton);
    DDX_Control(exchange, DownButtonId, DownButton);
    for (int i = 0; i < 3; ++i)
        DDX_Control(exchange, PresetButtonIds[i], PresetButtons[i]);
}

CRect CTVWallInfoDlg::ListRect() const
{
    CRect client;
    GetClientRect(&client);
    // Shared by creation and resizing so that both agree. At scale 1 a client of 400 by 900 gives
    // a list from 10, 100 to 390, 700, leaving room for the heading above and the buttons below.
    return CRect(client.left + Scaled(10), client.top + Scaled(100), client.right - Scaled(10),
                 client.bottom - Scaled(200));
}

BOOL CTVWallInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LayoutList.SetPanel(this);
    // Without SS_NOTIFY a static control lets mouse clicks pass through to its parent.
    LayoutList.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_CENTER, ListRect(), this, 0xFFFF);
    LayoutList.Kind = Kind;
    LayoutList.ShowWindow(SW_SHOW);
    for (int slot = 1; slot <= 3; ++slot)
        MarkStoredPreset(slot);
    return TRUE;
}

BOOL CTVWallInfoDlg::PreTranslateMessage(MSG* message) { return FilterEnterEscape(this, message); }

void CTVWallInfoDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // WM_SIZE can arrive before OnInitDialog has built the list. The buttons are attached earlier
    // in that same call, so this one test covers them too.
    if (LayoutList.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    LayoutList.MoveWindow(ListRect(), TRUE);

    const std::wstring& skins = theApp.SkinFolder;
    const int buttonY = client.bottom - Scaled(180);
    UpButton.MoveWindow(client.left + Scaled(20), buttonY, Scaled(100), Scaled(50));
    UpButton.LoadImages((skins + L"up_normal.png").c_str(), (skins + L"up_highlight.png").c_str(),
                        (skins + L"up_disabled.png").c_str());
    UpButton.ShowWindow(SW_SHOW);
    DownButton.MoveWindow(client.right - Scaled(20) - Scaled(100), buttonY, Scaled(100), Scaled(50));
    DownButton.LoadImages((skins + L"down_normal.png").c_str(), (skins + L"down_highlight.png").c_str(),
                          (skins + L"down_disabled.png").c_str());
    DownButton.ShowWindow(SW_SHOW);

    const int width = Scaled(91);
    // Left, centred and right: at scale 1 a client 400 wide puts the 91 wide buttons at 10, 154
    // and 299.
    const int presetX[3] = {client.left + Scaled(10), client.left + (client.Width() - width) / 2,
                            client.right - Scaled(10) - width};
    static const wchar_t* const pictures[3][2] = {{L"Preset_1.png", L"Preset_1_pre.png"},
                                                  {L"Preset_2.png", L"Preset_2_pre.png"},
                                                  {L"Preset_3.png", L"Preset_3_pre.png"}};
    static const wchar_t* const captions[3] = {L"UI_BTN_PRESET1", L"UI_BTN_PRESET2", L"UI_BTN_PRESET3"};
    for (int i = 0; i < 3; ++i) {
        const std::wstring pressed = skins + pictures[i][1];
        PresetButtons[i].MoveWindow(presetX[i], client.bottom - Scaled(120), width, Scaled(111));
        // The pressed picture fills the last two image slots, unlike the paging buttons, which
        // have a separate disabled picture.
        PresetButtons[i].LoadImages((skins + pictures[i][0]).c_str(), pressed.c_str(), pressed.c_str());
        PresetButtons[i].SetCaption(0, Scaled(72), 0, CLanguageTable::GetInstance()->Translate(captions[i]),
                                    RGB(150, 150, 150), 20, 0);
        PresetButtons[i].ShowWindow(SW_SHOW);
    }
}

BOOL CTVWallInfoDlg::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, PanelColour);
    return TRUE;
}

void CTVWallInfoDlg::OnPaint()
{
    {
        // The paint DC is there to validate the update region; DrawHeading draws through its own
        // client DC and so is not clipped to that region. The inner block ends the paint before
        // the base handler runs.
        CPaintDC dc(this);
        DrawHeading();
    }
    CDialog::OnPaint();
}

void CTVWallInfoDlg::DrawHeading()
{
    CRect client;
    GetClientRect(&client);
    CRect area(client.left + Scaled(10), Scaled(30), client.right - Scaled(10), Scaled(80));
    CClientDC dc(this);
    const OwnedFont font = MakeUiFont(Scaled(32), FW_NORMAL);
    // Declared after the font and the DC, so it is destroyed first and the font is no longer
    // selected when it is deleted.
    const ScopedSelectObject selection(dc, font.Get());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(250, 250, 250));
    dc.DrawText(CLanguageTable::GetInstance()->Translate(L"UI_LAYOUT_LIST"), &area, DT_CENTER | DT_SINGLELINE);
}

BOOL CTVWallInfoDlg::OnHelpInfo(HELPINFO*) { return FALSE; }

LRESULT CTVWallInfoDlg::OnPanelIgnored(WPARAM, LPARAM) { return 0; }

LRESULT CTVWallInfoDlg::OnPresetSaved(WPARAM wParam, LPARAM)
{
    // wParam is the slot number as sent; MarkStoredPreset does the range check.
    MarkStoredPreset(static_cast<int>(wParam));
    return 0;
}

void CTVWallInfoDlg::MarkStoredPreset(int slot)
{
    // The range test comes first, so a bad slot neither builds a key nor reaches the array index
    // below.
    if (slot < 1 || slot > 3 || CSettingsDocument::GetInstance()->GetPreset(QuickPresetKey(slot)).empty())
        return;
    CPngButton& button = PresetButtons[slot - 1];
    button.Highlighted = 1;
    button.FontWeight = FW_BOLD;
    // The flags are kept even when the button has no window yet; only the repaint needs one.
    if (button.GetSafeHwnd() != nullptr)
        button.Invalidate();
}

void CTVWallInfoDlg::OnBtnPreset1() { OpenPreset(1); }
void CTVWallInfoDlg::OnBtnPreset2() { OpenPreset(2); }
void CTVWallInfoDlg::OnBtnPreset3() { OpenPreset(3); }

// The popup runs under the modal guard: a rebuild of the walls meanwhile retires the
// panel only once the popup has ended.
void CTVWallInfoDlg::OpenPreset(int slot)
{
    // Must stay the first local: the popup is then destroyed before the guard, while its parent
    // panel still exists. A handler that goes on working after the modal loop has to ask Retired()
    // first.
    ModalGuard guard(this);
    CPresetImplDlg popup(this);
    popup.Slot = slot;
    popup.DoModal();
}

void CTVWallInfoDlg::OnBtnUp() { PageList(false); }

void CTVWallInfoDlg::OnBtnDown() { PageList(true); }

// Up stops at the top; down is left unbounded (the list's Down button is disabled at the end).
void CTVWallInfoDlg::PageList(bool down)
{
    CRect client;
    LayoutList.GetClientRect(&client);
    // The height is the divisor below, so a list without height must not get past the next test.
    const int height = client.Height();
    if (height <= 0)
        return;
    // ScrollOffset is 0 or negative, so this is the content from the top of the view to its end:
    // 1300 pixels scrolled to -500 leave 800.
    const int visible = LayoutList.ContentHeight + LayoutList.ScrollOffset;
    int& offset = LayoutList.ScrollOffset;
    if (down) {
        // A full page while at least two remain, else just the rest. With 1300 pixels of content
        // and a view of 500 the offset goes 0, -500, -800, which puts the end of the content at
        // the bottom edge; a further press adds 0.
        offset -= visible / height >= 2 ? height : visible % height;
    } else {
        // From -800 in that example the offset becomes -300, then 200, which the next line cuts
        // back to 0.
        offset += visible / height >= 1 ? height : visible % height;
        offset = std::min(offset, 0);
    }
    // Comes after the offset has changed, since the state of the paging buttons depends on the new
    // position.
    LayoutList.UpdateScrollButtons();
    LayoutList.Invalidate();
}

std::wstring CTVWallInfoDlg::GetGroupName() const
{
    // The emptiness test guards front(), which is undefined on an empty vector.
    if (MScenePane == nullptr || MSceneLayouts.empty())
        return {};
    return Utf8ToWide(MSceneLayouts.front().GroupName);
}

bool CTVWallInfoDlg::RemoveMSceneLayout(const std::string& deviceName, const std::string& layoutName)
{
    if (MScenePane == nullptr)
        return false;
    for (auto item = MSceneLayouts.begin(); item != MSceneLayouts.end(); ++item)
        if (item->DeviceName == deviceName && item->LayoutName == layoutName) {
            // Erasing invalidates the iterator, so the loop has to end here; a second entry with
            // the same device and layout name stays.
            MSceneLayouts.erase(item);
            return true;
        }
    return false;
}
