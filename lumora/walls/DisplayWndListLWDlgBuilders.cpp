// The wall-pane host's builders: a display record becomes a pane with its side panel,
// or a layout filed in the panel of a wall already shown; panes are placed in a row
// of host-wide pages.
#include "lumora/walls/DisplayWndListLWDlg.h"

#include "lumora/dataop/FSceneInfo.h"
#include "lumora/dataop/LMDeviceRX.h"
#include "lumora/dataop/MSceneInfo.h"
#include "lumora/dataop/SceneInfo.h"
#include "lumora/dataop/VSceneInfo.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/SingleScreenLMDlg.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"

#include <algorithm>

namespace {

// Receivers of these models are parts of other devices and get no pane of their own.
const char* const kPanelessModels[] = {"KDW1700", "KDM1700H"};

// Reads the layout scale once per object and cuts sizes to whole pixels: a factor of 1.25 gives a
// margin of 31 and a panel width of 343.
struct Scale {
    double factor = theApp.LayoutScale();
    int Margin() const { return static_cast<int>(factor * 25); }
    int PanelWidth() const { return static_cast<int>(factor * 275); }
};

// The record's name split at its first "-"; without one both parts are empty.
WallLayoutItem MakeWallItem(int kind, const std::string& identifier)
{
    WallLayoutItem item;
    item.Kind = kind;
    // Only the first dash splits: "A-2-B" gives wall "A" and layout "2-B".
    const size_t dash = identifier.find('-');
    if (dash != std::string::npos) {
        item.WallName = identifier.substr(0, dash);
        item.LayoutName = identifier.substr(dash + 1);
    }
    return item;
}

MSceneLayoutItem MakeMSceneItem(const CMSceneInfo& record)
{
    MSceneLayoutItem item;
    item.Kind = record.kind;
    item.DeviceName = record.deviceName;
    item.DeviceAlias = record.aliasName;
    item.LayoutName = record.layoutName;
    item.Custom = record.IsCustom != 0;
    item.Locked = record.Locked != 0;
    // Only the first group is kept. The empty test comes first because begin() of an empty
    // container must not be dereferenced.
    item.GroupName = record.groups.Items.empty() ? std::string() : record.groups.Items.begin()->first;
    return item;
}

bool HasWall(const std::vector<WallLayoutItem>& items, const std::string& wallName)
{
    return std::any_of(items.begin(), items.end(), [&](const WallLayoutItem& item) { return item.WallName == wallName; });
}

// Returns a reference into the panel, so a caller's push_back files the layout there. Scene, and
// every kind without a case of its own, uses SceneLayouts.
std::vector<WallLayoutItem>& OwnList(CTVWallInfoDlg& panel, int kind)
{
    switch (kind) {
    case e_DevKind_VScene:
        return panel.VSceneLayouts;
    case e_DevKind_WScene2:
        return panel.WScene2Layouts;
    default:
        return panel.SceneLayouts;
    }
}

// The largest box of the given aspect within the width and height.
CSize FitBox(int width, int height, int aspectX, int aspectY)
{
    // Compares the aspects by cross-multiplying in 64 bits, which avoids rounding and int
    // overflow. For 1000 by 1000 at 16:9, 9000 is less than 16000, so the width decides and the
    // box is 1000 by 562.
    if (static_cast<long long>(width) * aspectY < static_cast<long long>(height) * aspectX)
        return CSize(width, static_cast<int>(static_cast<long long>(width) * aspectY / aspectX));
    return CSize(static_cast<int>(static_cast<long long>(height) * aspectX / aspectY), height);
}

} // namespace

int CDisplayWndListLWDlg::BuildWallPane(const CDisplayDev* record)
{
    if (record == nullptr)
        return 0;
    // A record whose class does not match its kind makes the dynamic_cast give null, which the
    // builders turn into a plain return of 0.
    switch (record->kind) {
    case e_DevKind_Scene:
        BuildSceneWallPane(dynamic_cast<const CSceneInfo*>(record));
        break;
    case e_DevKind_SingleScreen:
        BuildSingleScreenPane(dynamic_cast<const CLMDeviceRX*>(record));
        break;
    case e_DevKind_MSceneTile:
    case e_DevKind_MSceneOverlay:
        BuildMScenePane(dynamic_cast<const CMSceneInfo*>(record));
        break;
    case e_DevKind_VScene:
        BuildVSceneWallPane(dynamic_cast<const CVSceneInfo*>(record));
        break;
    case e_DevKind_WScene2:
        BuildWScene2WallPane(dynamic_cast<const CFSceneInfo*>(record));
        break;
    default:
        break;
    }
    return 0;
}

// ---- Placement ------------------------------------------------------------------------

CRect CDisplayWndListLWDlg::PanelExtent(int left) const
{
    const Scale scale;
    CRect client;
    GetClientRect(&client);
    // At scale 1 in a host 900 high, the panel runs from 25 to 899 and is 275 wide.
    return CRect(left, static_cast<int>(scale.factor * 25 + client.top), left + scale.PanelWidth(),
                 static_cast<int>(client.bottom - scale.factor));
}

void CDisplayWndListLWDlg::TrackRow(CWnd* pane, CWnd* rightmost, int right)
{
    // The first pane of a row sets both ends and returns, so it never turns forward paging on by
    // itself.
    if (FirstWindow == nullptr) {
        FirstWindow = pane;
        LastWindow = rightmost;
        return;
    }
    // A new pane becomes the first window only if its whole row ends left of the current first
    // one.
    if (HostRectOf(FirstWindow).left > right)
        FirstWindow = pane;
    if (HostRectOf(LastWindow).right < right) {
        LastWindow = rightmost;
        CRect client;
        GetClientRect(&client);
        // Beyond the client's right edge means on a later page. CanPageForward is set even if the
        // parent or its button cannot be found.
        if (client.right < right) {
            if (CWnd* main = GetParent())
                if (CWnd* button = main->GetDlgItem(IDC_LUMORA_TVWALL_RIGHT))
                    button->ShowWindow(SW_SHOW);
            CanPageForward = 1;
        }
    }
}

CRect CDisplayWndListLWDlg::HostRectOf(CWnd* window) const
{
    // GetWindowRect gives screen coordinates. They are converted to the host's so they can be
    // compared with PlacementRect and passed back when a child is moved.
    CRect rect;
    window->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

// Uses PlacementRect and PanelRect as they stand, so a builder must finish its adjustments to both
// before calling this.
void CDisplayWndListLWDlg::PlaceRow(CWnd* pane, CWnd* panel)
{
    pane->MoveWindow(&PlacementRect, TRUE);
    panel->MoveWindow(&PanelRect, TRUE);
    pane->ShowWindow(SW_SHOW);
    panel->ShowWindow(SW_SHOW);
}

// Creates both windows and appends them to the lists. After it Panes already counts the new pane,
// which PlaceOnNewPage relies on. The caller must still store the pane in the panel's matching
// pointer, because ClearHost reads ownership from there.
CTVWallInfoDlg* CDisplayWndListLWDlg::MakePanel(CTVWallDlg* pane, int kind, const std::wstring& title)
{
    pane->Create(this);
    Panes.push_back(pane);
    auto* panel = new CTVWallInfoDlg(nullptr, this);
    // The panel's list takes the kind when the panel is created.
    panel->Kind = kind;
    panel->Create(CTVWallInfoDlg::kTemplateId, this);
    panel->SetTitle(title);
    Panels.push_back(panel);
    return panel;
}

// ---- Single screens -------------------------------------------------------------------

int CDisplayWndListLWDlg::BuildSingleScreenPane(const CLMDeviceRX* record)
{
    if (record == nullptr)
        return 0;
    // The model may stand anywhere in the name; one match is enough to skip the receiver.
    for (const char* model : kPanelessModels)
        if (record->trueName.find(model) != std::string::npos)
            return 0;
    PaneState = 4;
    const Scale scale;
    const int m = scale.Margin();
    CRect client;
    GetClientRect(&client);
    const int W = client.Width();
    const int H = client.Height();
    const CSize box = FitBox(W, H, 16, 9);
    // In a host of 1600 by 600 at scale 1 the box is 1066 by 600, so v is 0 and h is (1600 - 1066
    // - 25 - 275) / 2 = 117.
    const int v = (H - box.cy) / 2;
    // A box as wide as the host leaves no room for its panel: it starts at the host's left.
    const int h = std::max(0, static_cast<int>((W - box.cx - m - scale.factor * 275) * 0.5));

    auto* pane = new CSingleScreenLMDlg(this);
    // Must be read before MakePanel, which adds the new pane to Panes.
    const bool first = Panes.empty();
    CTVWallInfoDlg* panel = MakePanel(pane, e_DevKind_SingleScreen, Utf8ToWide(record->trueName));
    panel->SingleScreenPane = pane;
    pane->RxName = record->trueName;
    pane->ScreenNames.push_back(record->trueName);
    pane->LayoutNames.push_back(WideToUtf8(CLanguageTable::GetInstance()->Translate(L"UI_DEFAULT")));
    pane->AcceptDrop = record->online ? 1 : 0;

    // PlacementRect still holds the pane placed last. The new one is tried to its right, then on a
    // new line below, and otherwise starts the next page; only the first pane of the row is
    // centred.
    int top = 0;
    int left = 0;
    if (first) {
        PageRect = client;
        top = PlacementRect.top + v;
        left = PlacementRect.left + h;
    } else if (PlacementRect.right + box.cx < PageRect.right) {
        top = PlacementRect.top;
        left = PlacementRect.right + m;
    } else if (PlacementRect.right + box.cx > PageRect.right && PlacementRect.bottom + box.cy < PageRect.bottom) {
        top = static_cast<int>(scale.factor * 30 + PlacementRect.bottom);
        // Goes back three pane widths with their margins, but not past the page's left edge. With
        // a left of 1000, a margin of 25 and a box 300 wide, the new line starts at 1000 - 975 =
        // 25.
        left = std::max(static_cast<int>(PageRect.left), PlacementRect.left - 3 * (m + box.cx));
    } else {
        // Pages lie side by side in host coordinates, each one host width further right, so this
        // pane stays out of view until PageForward shifts the row.
        PageRect.left += W;
        PageRect.right += W;
        top = m / 2;
        left = PageRect.left + m;
    }
    PlacementRect = CRect(left, top, left + box.cx, top + box.cy);
    PanelRect = PanelExtent(PlacementRect.right + m);
    // Here the pane itself marks the end of the row, whereas the wall and multiview builders pass
    // their panel and its right edge.
    TrackRow(pane, pane, PlacementRect.right);
    PlaceRow(pane, panel);
    return 1;
}

// ---- Video walls ----------------------------------------------------------------------

int CDisplayWndListLWDlg::BuildSceneWallPane(const CSceneInfo* record)
{
    return record != nullptr ? BuildVideoWallPane(e_DevKind_Scene, record->name, record->n, record->m) : 0;
}

int CDisplayWndListLWDlg::BuildVSceneWallPane(const CVSceneInfo* record)
{
    return record != nullptr ? BuildVideoWallPane(e_DevKind_VScene, record->name, record->n, record->m) : 0;
}

int CDisplayWndListLWDlg::BuildWScene2WallPane(const CFSceneInfo* record)
{
    // This kind is identified by sceneId, where the other two wall kinds use the record's name.
    return record != nullptr ? BuildVideoWallPane(e_DevKind_WScene2, record->sceneId, record->n, record->m) : 0;
}

CSize CDisplayWndListLWDlg::WallBox() const
{
    const Scale scale;
    CRect client;
    GetClientRect(&client);
    const int H = client.Height();
    // Room for the margin and the side panel comes off first. At scale 1 a host of 1900 by 800
    // leaves 1600, whose 16:9 height of 900 is too tall, so the box becomes 1422 by 800.
    const int available = static_cast<int>(client.Width() - (scale.factor * 275 + scale.Margin()));
    CSize box(available, static_cast<int>(static_cast<long long>(available) * 9 / 16));
    if (box.cy > H)
        box = CSize(static_cast<int>(static_cast<long long>(H) * 16 / 9), H);
    return box;
}

void CDisplayWndListLWDlg::PlaceOnNewPage(const CSize& box)
{
    CRect client;
    GetClientRect(&client);
    int left = 0;
    // A size of 1 means the pane just added by MakePanel is the only one, so it takes the page in
    // view. Each later pane moves PageRect on by one host width.
    if (Panes.size() == 1) {
        PageRect = client;
    } else {
        PageRect.left += client.Width();
        PageRect.right += client.Width();
        left = PageRect.left;
    }
    const int top = (client.Height() - box.cy) / 2;
    PlacementRect = CRect(left, top, left + box.cx, top + box.cy);
    PanelRect = PanelExtent(PlacementRect.right + Scale().Margin());
}

int CDisplayWndListLWDlg::BuildVideoWallPane(int kind, const std::string& identifier, int n, int m)
{
    const WallLayoutItem item = MakeWallItem(kind, identifier);
    CTVWallInfoDlg* sharing = nullptr;
    for (CTVWallInfoDlg* panel : Panels) {
        // A panel that already lists this wall under the same kind ends the search at once. A
        // match under another kind is only remembered in sharing, so a same-kind match in a later
        // panel still wins.
        if (HasWall(OwnList(*panel, kind), item.WallName)) {
            OwnList(*panel, kind).push_back(item);
            panel->Layouts.push_back(item);
            return 1;
        }
        for (int other : {e_DevKind_Scene, e_DevKind_VScene, e_DevKind_WScene2})
            if (other != kind && HasWall(OwnList(*panel, other), item.WallName))
                sharing = panel;
    }
    PaneState = 4;
    CSize box = WallBox();
    // Shrinks one side by the ratio of n and m: a box of 1600 by 900 becomes 800 by 900 for n = 2,
    // m = 1, and 1600 by 450 for n = 1, m = 2. The cast to double keeps the ratio from being cut
    // to 0, and equal values, zeros included, skip the division.
    if (n > m)
        box.cx = static_cast<int>(box.cx * (static_cast<double>(m) / n));
    else if (n < m)
        box.cy = static_cast<int>(box.cy * (static_cast<double>(n) / m));
    // One pane and one panel show every layout of a wall, whatever their kinds.
    if (sharing != nullptr) {
        OwnList(*sharing, kind).push_back(item);
        sharing->Layouts.push_back(item);
        return 1;
    }

    auto* pane = new CTVWallLMDlg(this);
    // The panel is made with the Scene kind whatever kind was passed in; the pane's WallKind keeps
    // the real one.
    CTVWallInfoDlg* panel = MakePanel(pane, e_DevKind_Scene, Utf8ToWide(item.WallName));
    panel->WallPane = pane;
    pane->WallKind = kind;
    pane->WallName = identifier;
    PlaceOnNewPage(box);
    // Runs on the rectangles from PlaceOnNewPage, before the centring below moves them.
    TrackRow(pane, panel, PanelRect.right);
    // Pane, margin and panel centred as a group, the panel then at the page's right edge.
    PlacementRect.OffsetRect((PageRect.Width() + PlacementRect.left - PanelRect.right) / 2, 0);
    // With a page from 0 to 1900, a box 1422 wide and scale 1, the group ends at 1722, so the pane
    // moves by 89 to span 89 to 1511, and the panel takes 1625 to 1900.
    PanelRect.right = PageRect.right;
    PanelRect.left = static_cast<int>(PageRect.right - Scale().factor * 275);
    PlaceRow(pane, panel);
    // The list of its kind is what HasWall searches for later records, and Layouts holds the
    // layouts of all wall kinds together, so both need the item.
    OwnList(*panel, kind).push_back(item);
    panel->Layouts.push_back(item);
    return 1;
}

// ---- Multiview devices ----------------------------------------------------------------

int CDisplayWndListLWDlg::BuildMScenePane(const CMSceneInfo* record)
{
    if (record == nullptr)
        return 0;
    const MSceneLayoutItem item = MakeMSceneItem(*record);
    for (CTVWallInfoDlg* panel : Panels)
        for (const MSceneLayoutItem& filed : panel->MSceneLayouts)
            if (filed.DeviceAlias == item.DeviceAlias) {
                // The push can reallocate the vector being iterated, so the return must follow at
                // once. Layouts are grouped by DeviceAlias, not by DeviceName.
                panel->MSceneLayouts.push_back(item);
                return 1;
            }
    PaneState = 4;
    const CSize box = WallBox();
    auto* pane = new CTVWallLMMSceneDlg(this);
    CTVWallInfoDlg* panel = MakePanel(pane, record->kind, Utf8ToWide(record->deviceName));
    panel->MScenePane = pane;
    pane->DeviceTrueName = record->deviceName;
    pane->DeviceLayoutName = record->layoutName;
    PlaceOnNewPage(box);
    TrackRow(pane, panel, PanelRect.right);
    PlaceRow(pane, panel);
    // Filing the item lets the next layout with the same alias find this panel instead of building
    // another pane.
    panel->MSceneLayouts.push_back(item);
    return 1;
}
