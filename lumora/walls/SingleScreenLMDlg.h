#pragma once
// The pane of one receiver screen: one cell over its whole client area, drawn with
// the wall picture. Its encoder drops switch the receiver ("matrix set"), which the
// tile completes by RxName; the Enter/Escape key filter is the canvas's.
//
// Everything runs on the UI thread.
#include "lumora/walls/TVWallDlg.h"

#include <string>

class CSingleScreenLMDlg : public CTVWallDlg {
public:
    explicit CSingleScreenLMDlg(CWnd* parent) : CTVWallDlg(parent) {}

    std::vector<CRect> GetScreenCells() override;
    void DrawScreens(CDC* dc) override;
    void DrawOverlays(CDC* dc) override;
    // "tvwall.png" stretched over the client area grown by 50 (scaled) on each side;
    // nothing when the picture cannot be loaded.
    void DrawBackground(CDC* dc) override;

    // The receiver's trueName.
    std::string RxName;
};
