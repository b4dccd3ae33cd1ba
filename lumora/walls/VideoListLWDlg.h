#pragma once
// An encoder tile strip of the main window: the row strip along the bottom, six
// tiles to a page between the encoder-left and encoder-right buttons, or the grid
// of the full-screen view, five columns to a row. It makes and places the tiles,
// starts the previews of the row's first page and starts a tile's preview by name.
//
// Everything runs on the UI thread.
#include "lumora/walls/TxTileEntry.h"
#include "lumora/walls/VideoListDlg.h"

#include <memory>
#include <string>

class CVideoListLWDlg : public VideoListDlg {
public:
    // Tiles on one page of the row strip.
    static constexpr int kRowPage = 6;

    // Appends a tile to the row strip and, on the first page and online, starts
    // its preview from `streamUrl`. Returns 1.
    int AddRowTile(const std::string& streamUrl, const TxTileEntry& entry);
    // Appends a tile to the full-screen grid; its preview is started later, by the
    // main window while the tile is on the page shown. Returns 1.
    int AddGridTile(const TxTileEntry& entry);
    // Starts the preview of every tile of that trueName; the tiles' flags stay.
    void StartTilePreview(const std::string& trueName, const std::string& streamUrl);
    // True while some of the tile lies inside the strip: the tile is on the page shown.
    bool ShowsTile(const CWndStatic& tile) const;

private:
    CWndStatic* MakeTile(const TxTileEntry& entry);
    // Creates the tile's window at TileRect, appends it and enables the parent's
    // encoder-right button when the tile runs past the strip's right edge.
    void PlaceTile(std::unique_ptr<CWndStatic> tile);
};
