#pragma once
// A small wall pane for the canvas tests: a fixed grid, bounds the test gives and
// a record of every wall-interface call the canvas or its windows make. It lies
// on a recording host window, which stands as the main window.
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/TVWallDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/mfc/Afx.h"
#include "platform/ui/UiClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The host's client area starts here on the screen, so client and screen points differ.
constexpr POINT kHostOrigin{100, 50};

class RecordingHost : public CWnd {
public:
    RecordingHost();
    ~RecordingHost() override;
    int closedMessages = 0;

protected:
    LRESULT OnWindowClosed(WPARAM, LPARAM)
    {
        ++closedMessages;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

class TestPane : public CTVWallDlg {
public:
    explicit TestPane(CWnd* host) : CTVWallDlg(host) {}

    // Bounds given to every rectangle; none when empty.
    std::optional<CRect> bounds;

    std::vector<std::string> calls;
    std::vector<CRect> chosenCells;
    std::vector<POINT> dropPoints;
    std::vector<CVideoDlg*> clearedFor;
    std::vector<POINT> commitMoves;
    std::vector<CRect> commitResizes;
    std::vector<UINT> sizingEdges;
    std::vector<double> zoomFactors;
    std::vector<LPARAM> doubleClicks;
    int raises = 0;

    void DrawScreens(CDC* dc) override;
    void DrawOverlays(CDC*) override {}
    int ClearSources(CVideoDlg* closing) override
    {
        clearedFor.push_back(closing);
        return CTVWallDlg::ClearSources(closing);
    }
    void DropAtPoint(int x, int y) override
    {
        dropPoints.push_back(POINT{x, y});
        CTVWallDlg::DropAtPoint(x, y);
    }
    void OnCellChosen(CRect cell, int) override { chosenCells.push_back(cell); }
    void CommitWindowMove(CVideoDlg* window, int x, int y) override
    {
        commitMoves.push_back(POINT{x, y});
        CTVWallDlg::CommitWindowMove(window, x, y);
    }
    int OnWindowSizing(CVideoDlg* window, UINT edge, RECT* proposed, CRect& result) override
    {
        sizingEdges.push_back(edge);
        return CTVWallDlg::OnWindowSizing(window, edge, proposed, result);
    }
    int OnWindowZoom(double factor, CVideoDlg* window, CPoint centre, CRect& result) override
    {
        zoomFactors.push_back(factor);
        return CTVWallDlg::OnWindowZoom(factor, window, centre, result);
    }
    int CommitWindowResize(CVideoDlg* window, const CRect& rect) override
    {
        commitResizes.push_back(rect);
        return CTVWallDlg::CommitWindowResize(window, rect);
    }
    void OnWindowDoubleClick(CVideoDlg*, LPARAM point) override { doubleClicks.push_back(point); }
    int ValidateWindowRect(const CRect&, CRect& out) override
    {
        if (!bounds)
            return 0;
        out = *bounds;
        return 1;
    }
    int RaiseWindow(const std::string&, const std::string&, int) override
    {
        ++raises;
        return 0;
    }

    // The canvas's own helpers, for the tests.
    using CTVWallDlg::ClientRectOf;
};

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }

    // A pane of the given client size and grid at (0, 0) of the host.
    TestPane* MakePane(int width, int height, int rows, int columns);
    // A pop-up wall window, docked by the pane into the cell holding the screen rectangle's centre.
    CVideoDlg* DockedWindow(const CRect& screenRect, int resizable = 0, int kind = 0);
    CVideoDlg* PopupWindow(int kind = 0);
    // Client rectangle to screen, for the pane.
    static CRect ToScreen(const CRect& client);
    static POINT ToScreen(POINT client);
    static HWND Handle(CVideoDlg* window) { return window->m_hWnd; }

    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<TestPane> pane;
};
