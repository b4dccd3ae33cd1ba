// The two tile layouts: a paged row of six and the full-screen grid of five columns.
#include "lumora/walls/VideoListLWDlg.h"

#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/WndStatic.h"

namespace {

// Row strip, unscaled: tile width, first tile's inset, gaps within and between pages.
// A tile's height follows from its width: a 16:9 picture over the name strip, both
// scaled alike (152 on a 1920 x 1080 desktop).
constexpr int kRowTileWidth = 226;
constexpr int kRowTop = 5;
constexpr int kRowLeft = 30;
constexpr int kRowGap = 30;
constexpr int kPageGap = 60;
// Grid, unscaled: columns, the gap and margin around the tiles; the name under a
// picture takes the tile's name strip (CWndStatic::NameStripHeight).
constexpr int kGridColumns = 5;
constexpr int kGridGap = 50;

int Truncate(double value)
{
    return static_cast<int>(value);
}

// A 16:9 picture of that width over the tile's name strip.
int TileHeightForWidth(int width)
{
    return Truncate(width * 0.5625) + CWndStatic::NameStripHeight();
}

} // namespace

CWndStatic* CVideoListLWDlg::MakeTile(const TxTileEntry& entry)
{
    auto* tile = new CWndStatic(this);
    tile->Online = entry.Online;
    tile->Address = entry.Address;
    tile->TrueName = entry.TrueName;
    tile->DisplayName = entry.AliasName.empty() ? entry.TrueName : entry.AliasName;
    return tile;
}

void CVideoListLWDlg::PlaceTile(std::unique_ptr<CWndStatic> tile)
{
    tile->Create(this);
    tile->MoveWindow(&TileRect, TRUE);
    tile->ShowWindow(SW_SHOW);
    Tiles.push_back(std::move(tile));
    CRect client;
    GetClientRect(&client);
    if (client.right < TileRect.right) {
        EnableParentButton(kRightButtonId, TRUE);
        MoreTiles = 1;
    }
}

int CVideoListLWDlg::AddRowTile(const std::string& streamUrl, const TxTileEntry& entry)
{
    std::unique_ptr<CWndStatic> tile(MakeTile(entry));
    const double s = theApp.LayoutScale();
    if (TileRect == CRect()) {
        GetClientRect(&TileRect);
        TileRect.top = Truncate(TileRect.top + kRowTop * s);
        TileRect.bottom = TileRect.top + TileHeightForWidth(Truncate(kRowTileWidth * s));
        TileRect.left = Truncate(TileRect.left + kRowLeft * s);
        FirstTile = tile.get();
    } else {
        const int gap = TileCount() % kRowPage == 0 ? kPageGap : kRowGap;
        TileRect.left = Truncate(TileRect.right + gap * s);
    }
    TileRect.right = TileRect.left + Truncate(kRowTileWidth * s);
    LastTile = tile.get();
    CWndStatic* const placed = tile.get();
    PlaceTile(std::move(tile));

    if (TileCount() > kRowPage) {
        placed->PreviewStarted = 0;
        placed->PreviewStartedAtBuild = 0;
        return 1;
    }
    if (placed->Online != 0) {
        placed->StartPreview(streamUrl);
        placed->PreviewStarted = 1;
        placed->PreviewStartedAtBuild = 1;
    }
    // The first page is the visible one from the start: paging right then moves on from it.
    placed->Visible = 1;
    ++FirstPageTiles;
    EndVisible = FirstPageTiles;
    return 1;
}

int CVideoListLWDlg::AddGridTile(const TxTileEntry& entry)
{
    std::unique_ptr<CWndStatic> tile(MakeTile(entry));
    tile->Address.clear();
    const double s = theApp.LayoutScale();
    CRect client;
    GetClientRect(&client);
    const int cw = client.Width();
    const int ch = client.Height();
    int width = Truncate((cw - 300 * s) / kGridColumns);
    int height = Truncate((ch - 250 * s) * 0.25);
    if (100 * s + height > ch)
        width = Truncate((height - CWndStatic::NameStripHeight()) * 1.7777778);
    else
        height = TileHeightForWidth(width);
    const double gap = kGridGap * s;
    const int margin = Truncate((cw - ((gap + width) * kGridColumns - gap)) * 0.5);

    if (TileRect == CRect()) {
        TilePageRect = client;
        TileRect = client;
        TileRect.top = Truncate(TileRect.top + kGridGap * s);
        TileRect.bottom = TileRect.top + height;
        TileRect.left = margin;
        FirstTile = tile.get();
        LastTile = tile.get();
    } else if (TileRect.right + width + kGridGap < TilePageRect.right) {
        TileRect.left = Truncate(TileRect.right + gap);
    } else if (TilePageRect.bottom > TileRect.bottom + height + kGridGap * s) {
        TileRect.top = Truncate(TileRect.bottom + kGridGap * s);
        TileRect.bottom = TileRect.top + height;
        TileRect.left = Truncate(TileRect.left - (gap + width) * (kGridColumns - 1));
    } else {
        TileRect.top = kGridGap;
        TileRect.bottom = height + kGridGap;
        TilePageRect.left += cw;
        TilePageRect.right += cw;
        TileRect.left = TilePageRect.left + margin;
    }
    TileRect.right = TileRect.left + width;
    if (LastTile != tile.get() && TileRect.right > TileRectInStrip(*LastTile).right)
        LastTile = tile.get();
    PlaceTile(std::move(tile));
    return 1;
}

void CVideoListLWDlg::StartTilePreview(const std::string& trueName, const std::string& streamUrl)
{
    for (const auto& tile : Tiles) {
        if (tile->TrueName == trueName)
            tile->StartPreview(streamUrl);
    }
}

bool CVideoListLWDlg::ShowsTile(const CWndStatic& tile) const
{
    CRect client;
    GetClientRect(&client);
    const CRect rect = TileRectInStrip(tile);
    CRect shown;
    return IntersectRect(&shown, &rect, &client) != FALSE;
}
