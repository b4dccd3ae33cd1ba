// The main window's encoder tile strips: the builders, the previews that follow
// the visible page, and the handlers of the strips, the settings window and the
// wall windows that rebuild or trim them.
#include "lumora/walls/LumoraDlg.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/WndStatic.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace {

// Encoders that are members of a KDR4400 set get no tile of their own.
constexpr const char* kHiddenMarks[] = {"KDR4400H-", "KDR4400J-"};
// An encoder belongs to this group if its stored group is empty or is this very word; InGroup
// treats the two alike.
constexpr wchar_t kUngrouped[] = L"ungrouped";

std::string StreamUrlOf(const std::string& address)
{
    return "http://" + address + "/stream";
}

// The settings keep their lists as wide text and the encoder names are narrow, so the name is
// converted first. The match is exact: a name that differs in case or is merely contained in an
// entry is not excluded.
bool IsExcluded(const std::string& trueName, const std::vector<std::wstring>& excluded)
{
    return std::find(excluded.begin(), excluded.end(), Utf8ToWide(trueName)) != excluded.end();
}

// Membership comes from the settings, looked up by the encoder's true name, and not from the
// encoder's record. An alias change therefore leaves an encoder in its group.
bool InGroup(const CLMDevice& encoder, const std::wstring& group)
{
    const std::wstring own = CfgGetTXGroup(Utf8ToWide(encoder.trueName));
    if (group == kUngrouped)
        return own.empty() || own == kUngrouped;
    return own == group;
}

// Returns a list of its own, so a rebuild can walk it without holding a lock of the model.
std::vector<CLMDevice> Encoders()
{
    std::vector<CLMDevice> encoders;
    CJsonDataManager::GetInstance()->GetTransmitters(encoders);
    return encoders;
}

} // namespace

// The entry is held through a pointer, so the returned reference stays good while TxTiles grows.
// It ends when ClearTxTiles empties the list.
TxTileEntry& CLumoraDlg::AddTxTileEntry(const CLMDevice& encoder)
{
    auto entry = std::make_unique<TxTileEntry>();
    entry->TrueName = encoder.trueName;
    entry->AliasName = encoder.aliasName;
    entry->Address = encoder.ip;
    entry->Online = encoder.online ? 1 : 0;
    TxTiles.push_back(std::move(entry));
    return *TxTiles.back();
}

void CLumoraDlg::AddStripTile(const CLMDevice& encoder)
{
    TxStrip.AddRowTile(StreamUrlOf(encoder.ip), AddTxTileEntry(encoder));
}

void CLumoraDlg::AddFullStripTile(const CLMDevice& encoder)
{
    TxFullStrip.AddGridTile(AddTxTileEntry(encoder));
}

// Adjusts the buttons to the tiles just added, so it is called after the strip has been filled. It
// can turn the paging buttons on but does not hide them; hiding them is left to the caller, as
// RebuildTxStrip does before it adds tiles.
void CLumoraDlg::ShowFullScreenButtonByTiles()
{
    TxFullScreenButton.ShowWindow(TxTiles.empty() ? SW_HIDE : SW_SHOW);
    // Tiles that run past the strip's edge can be paged to, however few they are
    // (a page narrower than the desktop holds fewer than a page of them).
    if (TxStrip.MoreTiles != 0) {
        VideoListLeftButton.ShowWindow(SW_SHOW);
        VideoListRightButton.ShowWindow(SW_SHOW);
    }
    RedrawStripArrows();
}

// Fills the row with the zone's encoders, less the excluded ones and set members. The result is
// the number of encoders in the model, not the number of tiles: with 10 encoders of which 4 lie in
// the zone, it returns 10.
int CLumoraDlg::RebuildTxStrip()
{
    const std::vector<CLMDevice> encoders = Encoders();
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    size_t zoneEncoders = 0;
    // Looked up by name for each of the zone's encoders: one search of the zone's
    // list per encoder grows with the square of a large zone.
    std::unordered_set<std::string> inZone;
    {
        // The block ends the lock once the names are copied, so no tile is built while the zone is
        // locked.
        CriticalSectionLock lock(model->ZoneLock);
        zoneEncoders = model->ZoneTx.size();
        inZone.insert(model->ZoneTx.begin(), model->ZoneTx.end());
    }
    // This first choice goes by the zone's size, before exclusions, and a zone of exactly one page
    // already shows the buttons. ShowFullScreenButtonByTiles may still turn them on below for a
    // smaller zone.
    const int paging = zoneEncoders >= CVideoListLWDlg::kRowPage ? SW_SHOW : SW_HIDE;
    VideoListLeftButton.ShowWindow(paging);
    VideoListRightButton.ShowWindow(paging);
    TxStrip.ResetStrip();
    for (const CLMDevice& encoder : encoders) {
        if (inZone.count(encoder.trueName) == 0 || IsExcluded(encoder.trueName, theApp.ExcludedTX))
            continue;
        // The mark may stand anywhere in the name: "KDR4400H-01" and "A-KDR4400H-01" are both left
        // out.
        if (std::any_of(std::begin(kHiddenMarks), std::end(kHiddenMarks),
                        [&](const char* mark) { return encoder.trueName.find(mark) != std::string::npos; }))
            continue;
        AddStripTile(encoder);
    }
    ShowFullScreenButtonByTiles();
    return static_cast<int>(encoders.size());
}

// Picks what the row starts with. Without groups it shows the encoders that are not excluded; with
// groups it shows one group and records it in CurrentGroup, which the full-screen grid reads
// later.
void CLumoraDlg::RebuildGroupedTxStrip()
{
    const std::vector<CLMDevice> encoders = Encoders();
    TxStrip.ResetStrip();
    const std::vector<std::wstring> groups = CSettingsDocument::GetInstance()->GetTXGroupList();
    const std::vector<std::wstring>& excludedGroups = theApp.ExcludedUngroupedTX;
    if (groups.empty()) {
        for (const CLMDevice& encoder : encoders) {
            if (!IsExcluded(encoder.trueName, theApp.ExcludedTX))
                AddStripTile(encoder);
        }
    } else if (std::any_of(encoders.begin(), encoders.end(),
                           [](const CLMDevice& encoder) { return InGroup(encoder, kUngrouped); })) {
        // The ungrouped encoders come first unless the settings exclude that group; then a named
        // group stands in for them.
        if (std::find(excludedGroups.begin(), excludedGroups.end(), kUngrouped) == excludedGroups.end()) {
            CurrentGroup = kUngrouped;
            for (const CLMDevice& encoder : encoders) {
                if (InGroup(encoder, kUngrouped))
                    AddStripTile(encoder);
            }
        } else {
            // The first group in the settings' order that is not excluded wins. With groups A, B,
            // C and the exclusions "ungrouped" and A, the row shows B.
            const auto shown = std::find_if(groups.begin(), groups.end(), [&](const std::wstring& group) {
                return std::find(excludedGroups.begin(), excludedGroups.end(), group) == excludedGroups.end();
            });
            if (shown != groups.end()) {
                for (const CLMDevice& encoder : encoders) {
                    if (!InGroup(encoder, *shown))
                        continue;
                    // Set inside the loop, so CurrentGroup changes only if the chosen group has at
                    // least one encoder.
                    CurrentGroup = *shown;
                    AddStripTile(encoder);
                }
            }
        }
    }
    ShowFullScreenButtonByTiles();
}

void CLumoraDlg::ShowGroupOnStrip(const std::wstring& group)
{
    // The strip's tiles were made from the entries in TxTiles, so the strip is emptied before
    // ClearTxTiles drops those entries. ClearViews keeps the same order.
    TxStrip.ClearStrip();
    // A new group starts at its first page. The paging handlers enable the opposite button again
    // once a page has been turned.
    VideoListLeftButton.EnableWindow(FALSE);
    VideoListRightButton.EnableWindow(FALSE);
    ClearTxTiles();
    TxStrip.ResetStrip();
    for (const CLMDevice& encoder : Encoders()) {
        if (InGroup(encoder, group))
            AddStripTile(encoder);
    }
    ShowFullScreenButtonByTiles();
}

// Shows CurrentGroup in the grid, so the caller sets that field first. The encoders are added
// without previews; PlayShownGridPage then starts those of the shown page. With no groups in the
// settings the grid is left empty.
void CLumoraDlg::ShowGroupOnFullStrip()
{
    const std::vector<CLMDevice> encoders = Encoders();
    TxFullStrip.ClearStrip();
    ClearTxTiles();
    PowerOnButton.ShowWindow(SW_HIDE);
    PowerOffButton.ShowWindow(SW_HIDE);
    AllButton.ShowWindow(SW_HIDE);
    if (CSettingsDocument::GetInstance()->GetTXGroupList().empty())
        return;
    for (const CLMDevice& encoder : encoders) {
        if (InGroup(encoder, CurrentGroup))
            AddFullStripTile(encoder);
    }
    PlayShownGridPage();
}

// Adds to whatever the grid holds and clears nothing itself, so the grid and TxTiles have to be
// empty beforehand or encoders appear twice.
void CLumoraDlg::ShowAllOnFullStrip()
{
    for (const CLMDevice& encoder : Encoders()) {
        if (!IsExcluded(encoder.trueName, theApp.ExcludedTX))
            AddFullStripTile(encoder);
    }
    PlayShownGridPage();
}

// Repaints one rectangle that spans the paging buttons of both strips, background included, before
// it returns. Buttons without a window are passed over, and with none at all nothing is redrawn.
void CLumoraDlg::RedrawStripArrows()
{
    CRect area;
    bool any = false;
    for (const CPngButton* button : {&VideoListLeftButton, &VideoListRightButton, &TvWallLeftButton, &TvWallRightButton}) {
        if (button->GetSafeHwnd() == nullptr)
            continue;
        CRect rect;
        button->GetWindowRect(&rect);
        // GetWindowRect gives screen coordinates, while RedrawWindow takes the dialog's client
        // coordinates.
        ScreenToClient(&rect);
        if (any)
            UnionRect(&area, &area, &rect);
        else
            area = rect;
        any = true;
    }
    if (any)
        RedrawWindow(&area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- Paging: the previews follow the visible page ------------------------------------

void CLumoraDlg::StopHiddenPreview(CWndStatic& tile)
{
    // A count of one means that nothing but the tile itself draws the preview. With a wall window
    // as second renderer the count is 2: the stream runs on and PreviewStarted stays 1, so a later
    // page turn does not start it twice.
    if (tile.Preview.GetRendererCount() == 1) {
        tile.Preview.StopPreview();
        tile.PreviewStarted = 0;
    }
}

// PreviewStarted keeps a running stream from being started again. An offline encoder still becomes
// visible, just without a preview.
void CLumoraDlg::ShowTileOfPage(CWndStatic& tile)
{
    if (tile.Online != 0 && tile.PreviewStarted == 0) {
        tile.StartPreview(StreamUrlOf(tile.Address));
        tile.PreviewStarted = 1;
    }
    tile.Visible = 1;
}

// Only the grid's shown page plays, as only the row's does: a zone of hundreds of
// encoders would otherwise start two threads for each at the click and keep them.
void CLumoraDlg::PlayShownGridPage()
{
    for (const auto& tile : TxFullStrip.Tiles) {
        if (!TxFullStrip.ShowsTile(*tile))
            StopHiddenPreview(*tile);
        else if (tile->Online != 0 && tile->PreviewStarted == 0)
            StartGridTilePreview(*tile);
    }
}

// Grid tiles keep no address: the encoder's record gives its stream.
void CLumoraDlg::StartGridTilePreview(CWndStatic& tile)
{
    // The encoder may have left the model since the grid was built. The tile then keeps
    // PreviewStarted at 0, so the next turn to its page tries again.
    const std::shared_ptr<CLMDevice> encoder = CJsonDataManager::GetInstance()->FindTransmitter(tile.TrueName.c_str());
    if (encoder == nullptr)
        return;
    tile.StartPreview(StreamUrlOf(encoder->ip));
    tile.PreviewStarted = 1;
}

LRESULT CLumoraDlg::OnTxStripPagedRight(WPARAM, LPARAM)
{
    // In the full-screen view the paging buttons turn the grid's pages.
    if (ViewMode == 2) {
        PlayShownGridPage();
        return 0;
    }
    // The shown page is the range from FirstVisible up to, but not including, EndVisible. With a
    // page of 5 and 12 tiles, turning right moves 0-5 to 5-10 and then to 10-12, where the tile
    // count cuts the last page short.
    VideoListDlg& strip = TxStrip;
    const int count = strip.TileCount();
    for (int shown = 0; shown < CVideoListLWDlg::kRowPage && strip.EndVisible < count; ++shown)
        ShowTileOfPage(*strip.Tiles[static_cast<size_t>(strip.EndVisible++)]);
    for (int hidden = 0; hidden < CVideoListLWDlg::kRowPage && strip.FirstVisible < count; ++hidden) {
        CWndStatic& tile = *strip.Tiles[static_cast<size_t>(strip.FirstVisible++)];
        StopHiddenPreview(tile);
        tile.Visible = 0;
    }
    VideoListLeftButton.EnableWindow(TRUE);
    return 0;
}

LRESULT CLumoraDlg::OnTxStripPagedLeft(WPARAM, LPARAM)
{
    if (ViewMode == 2) {
        PlayShownGridPage();
        return 0;
    }
    VideoListDlg& strip = TxStrip;
    // The old start is where the hidden tiles end. Going back from a short last page 10-12 with a
    // page of 5, FirstVisible drops to 5 and EndVisible stops at 10; counting a full page down
    // would hide tiles that have just been shown.
    const int oldFirst = strip.FirstVisible;
    for (int shown = 0; shown < CVideoListLWDlg::kRowPage && strip.FirstVisible > 0; ++shown)
        ShowTileOfPage(*strip.Tiles[static_cast<size_t>(--strip.FirstVisible)]);
    for (int hidden = 0; hidden < CVideoListLWDlg::kRowPage && strip.EndVisible > oldFirst; ++hidden) {
        CWndStatic& tile = *strip.Tiles[static_cast<size_t>(--strip.EndVisible)];
        StopHiddenPreview(tile);
        tile.Visible = 0;
    }
    VideoListRightButton.EnableWindow(TRUE);
    return 0;
}

// A preview keeps running while a wall window still shows it.
LRESULT CLumoraDlg::OnWallWindowClosed(WPARAM, LPARAM)
{
    // Tiles kept alive for a wall after their page was turned away can stop now. Tiles on the
    // visible page are left playing.
    for (const auto& tile : TxStrip.Tiles) {
        if (tile->Visible == 0)
            StopHiddenPreview(*tile);
    }
    return 0;
}

LRESULT CLumoraDlg::OnSettingsChanged(WPARAM wParam, LPARAM lParam)
{
    if (!CSettingsDocument::GetInstance()->GetTXGroupList().empty())
        RebuildGroupedTxStrip();
    else
        RebuildTxStrip();
    // Posted, so the walls are rebuilt after this handler has returned. wParam travels on as the
    // number of pages that OnRebuildWalls moves forward.
    if (lParam == 0 && WallHost.PaneState == 4)
        PostMessage(UM_REBUILD_WALLS, wParam, 0);
    return 0;
}

// No part of the console sends it; a narrow group name that the sender keeps.
LRESULT CLumoraDlg::OnSelectTxGroup(WPARAM wParam, LPARAM)
{
    const auto* name = reinterpret_cast<const char*>(wParam);
    if (name == nullptr)
        return 1;
    // Stored before the branch because ShowGroupOnFullStrip takes its group from this field and
    // not from an argument.
    CurrentGroup = Utf8ToWide(name);
    if (TxFullScreenActive != 0)
        ShowGroupOnFullStrip();
    else
        ShowGroupOnStrip(CurrentGroup);
    return 0;
}
