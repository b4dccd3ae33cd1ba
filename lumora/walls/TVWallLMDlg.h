#pragma once
// The video-wall pane: one pane for scene walls (kind 0), video walls with free
// windows (vscene, kind 4) and walls of whole-cell windows (wscene2, kind 7). It
// divides its client area into the wall's grid, draws the grid, merged areas and
// composite screens, takes dropped encoders as wall windows and turns every move,
// resize, raise, double click and close of a window into control-server commands,
// keeping the data model's stored layout in step at once.
//
// The side panel sets WallKind and WallName whenever it applies a layout; every
// operation looks the record up anew and holds its family's lock while it reads or
// edits it (never across a message box), because the receive thread may replace
// the record at any time.
//
// Everything runs on the UI thread.
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/walls/TVWallDlg.h"
#include "lumora/walls/WallDropKind.h"

#include <map>
#include <string>
#include <vector>

struct VsceneWindowReply;
struct WallScale;
struct WsceneWindowReply;

struct StoredWindowNames {
    std::string ScreenName;
    std::string WindowName;
};

class CTVWallLMDlg : public CTVWallDlg {
public:
    struct WindowRectEntry {
        CRect Rect;
        StoredWindowNames Names;
    };
    struct RxScreenRectEntry {
        CRect Rect;
        std::string Name;
    };

    explicit CTVWallLMDlg(CWnd* parent);

    // The wall interface. OnCellChosen's value is the chosen composite screen of the
    // vscene record, counted from 1 in the record's order; 0 for none.
    std::vector<CRect> GetScreenCells() override;
    CRect GetScreenRectByName(const std::string& name) override;
    void DrawScreens(CDC* dc) override;
    void DrawOverlays(CDC* dc) override;
    // Sets the source of the window being closed to nothing (a vscene window), or of
    // the chosen receivers (a scene). 1 when a line was queued.
    int ClearSources(CVideoDlg* closing) override;
    void DropAtPoint(int x, int y) override;
    void OnCellChosen(CRect cell, int screen) override;
    CRect GetDropRect(const std::string& key) override;
    // 1 when the pane keeps the window; LastDropKind says what it did.
    int DropWindow(CVideoDlg* window, int left, int top, int right, int bottom, int user, int reuse) override;
    void CommitWindowMove(CVideoDlg* window, int x, int y) override;
    int CommitWindowResize(CVideoDlg* window, const CRect& rect) override;
    int CanAcceptDrop(int left, int top, int right, int bottom) override;
    std::vector<CRect> GetScreenRects() override;
    void OnWindowDoubleClick(CVideoDlg* window, LPARAM point) override;
    int ValidateWindowRect(const CRect& rect, CRect& bounds) override;
    int RegisterWindow(const CRect& rect, CVideoDlg* window, int listed) override;
    // 1 when a raise was sent.
    int RaiseWindow(const std::string& screenName, const std::string& windowName, int keep) override;

    // Drawing steps of DrawScreens, and scene activation.
    virtual void DrawScreenBorders(CDC* dc);
    virtual void DrawGridLines(CDC* dc);
    virtual void DrawScreenOutlines(CDC* dc);
    // The trueName of the encoder shown over the largest screen area, or empty.
    virtual std::string HitTestScreen();
    // Cell key to receiver ("null" for a cell without one) of the largest area.
    virtual std::map<std::string, std::string> BuildScreenNames();
    // Sends "scene connect" with the encoder on the named cells.
    virtual void ActivateScene(const std::map<std::string, std::string>& names, const std::string& encoder);

    // Geometry of a vscene wall; each names the composite screen it found (empty:
    // none). Rectangles are pane client coordinates.
    std::string FindScreenForRect(const CRect& rect, CRect& screenRect, CRect& shifted);
    // Also removes the stored window from its screen when the rectangle's centre left it.
    std::string LocateStoredWindow(const std::string& windowName, const CRect& rect, CRect& shifted);
    std::string GetFitRect(const std::string& screenName, const std::string& windowName, CRect& fit);
    std::string FindStoredWindowAt(bool byCentre, const CRect& rect, CRect& stored);
    bool IsOutsideStoredWindow(const std::string& windowName, const CRect& rect, CRect& stored);
    bool IsOutsideRxScreen(const std::string& screenName, const CRect& rect, CRect& screenRect);
    bool GetStoredWindowRect(const std::string& screenName, const std::string& windowName, CRect& rect);
    // Leaves the outputs as they are unless the screen is one of the record's.
    void PaneRectToWall(const std::string& screenName, const CRect& rect, int& x, int& y, int& width, int& height);
    // wscene2: the cells a rectangle overlaps. Always false; the outputs say it.
    bool ComputeSnapRect(const CRect& rect, CRect& snap, int& column, int& row, int& columns, int& rows);
    int CountWindowsOverCell(const CRect& cell);

    // What a dragged wscene2 window asks of its pane: the raise it sends on a press,
    // the snap preview of its rectangle (pane coordinates) at every drag step, and
    // the end of the preview at its release. Each preview change repaints the pane.
    void RaiseWscene2Window(const std::string& windowName);
    void ShowSnapPreview(const CRect& rect);
    void HideSnapPreview();

    // The stored layout, kept in step with this pane's commands and other consoles'
    // notifications. Each returns 1 when it changed something.
    int OnVsceneWindowOpened(const VsceneWindowReply* reply);
    int ApplyVsceneWindowAdjust(const VsceneWindowReply* reply, std::string& source);
    int ApplyVsceneWindowChangeTx(const VsceneWindowReply* reply);
    int ApplyVsceneWindowChangeTx(const std::string& screenName, const std::string& windowName,
                                  const std::string& source);
    int ApplyVsceneWindowClose(const VsceneWindowReply* reply);
    int ApplyVsceneScreenChangeTx(const std::string& screenName, const std::string& source);
    int OnWscene2WindowOpened(const WsceneWindowReply* reply);
    int ApplyWscene2WindowClose(const std::string& windowName);
    int ApplyWscene2WindowAdjust(const WsceneWindowReply* reply, std::string& source);
    int AddStoredWindow(const CRect& rect, const std::string& screenName, const WindowEntry& entry);

    // The layout shown: a DisplayDevKind (-1 until the first layout) and the record's
    // key (scene name, "wall-layout" of a vscene, scene id of a wscene2 wall).
    int WallKind = -1;
    std::string WallName;
    // The side panel's access to WallName.
    std::string GetRecordName() const;
    void SetRecordName(const std::string& name);

    // Rebuilt by GetScreenCells of a vscene wall; insertion order, first match wins.
    std::vector<WindowRectEntry> WindowRectMap;
    std::vector<RxScreenRectEntry> RxScreenRectMap;

    // The current target of a vscene wall's source commands.
    std::string CurrentScreenName;
    std::string CurrentWindowName;
    // 1: a window on a composite screen; 0: an RX screen.
    int CompositeScreenFlag = 0;

    // The snap preview of a dragged wscene2 window.
    BYTE SnapShown = 0;
    CRect SnapRect;
    COLORREF SnapColor = RGB(125, 125, 125);
    int SnapAlpha = 50;
    int SnapColumn = -1;
    int SnapRow = -1;
    int SnapColumns = 0;
    int SnapRows = 0;

    WallDropKind LastDropKind = WallDropKind::Nothing;

private:
    using ScenePtr = CJsonDataManager::ScenePtr;
    using VScenePtr = CJsonDataManager::VScenePtr;
    using FScenePtr = CJsonDataManager::FScenePtr;

    // Null unless the pane shows a layout of that kind and the model holds it. The
    // caller holds the family's lock.
    ScenePtr SceneRecord() const;
    VScenePtr VSceneRecord() const;
    FScenePtr FSceneRecord() const;

    // Cell size from the client area and the grid, recomputed whenever either
    // changed; false when the grid does not fit (no cells then).
    bool UpdateCellSize(int rows, int columns);
    // The same for the record of the layout shown.
    bool UpdateCellSizeForRecord();
    // A vscene whose cell measures 0 units has no windows and no cells.
    bool HasGeometry(const CVSceneInfo& record);

    CRect FullCell(int row, int column) const;
    CRect ScreenFullRect(const CComScreen& screen) const;
    CRect WindowFullRect(const CVSceneInfo& record, const CComScreen& screen, const WindowEntry& window) const;
    CRect CellWindowFullRect(const WindowEntry& window) const;
    void AppendGrid(std::vector<CRect>& cells, int rows, int columns) const;

    CComScreen* FindScreenForRect(CVSceneInfo& record, const CRect& rect, CRect& screenRect, CRect& shifted);
    CComScreen* LocateStoredWindow(CVSceneInfo& record, const std::string& windowName, const CRect& rect,
                                   CRect& shifted);
    CComScreen* GetFitRect(CVSceneInfo& record, const std::string& screenName, const std::string& windowName,
                           CRect& fit);
    CComScreen* FindStoredWindowAt(CVSceneInfo& record, bool byCentre, const CRect& rect, CRect& stored);
    bool IsOutsideStoredWindow(CVSceneInfo& record, const std::string& windowName, const CRect& rect,
                               CRect& stored);
    bool GetStoredWindowRect(CVSceneInfo& record, const std::string& screenName, const std::string& windowName,
                             CRect& rect);
    void PaneRectToWall(const CVSceneInfo& record, const CComScreen* screen, const CRect& rect, int& x, int& y,
                        int& width, int& height);
    // The wall rectangle of a window of `screen` after a gesture that began at its
    // GestureStartRect: a move released at `released` (pane pixels, before the pane
    // shifted it into the screen to `drawn`), or a border drag or pinch that ended at
    // `sized`. A window the screen does not store, or a gesture with no start, is
    // converted from where the pane draws it.
    void MoveToWall(const CVSceneInfo& record, const CComScreen* screen, const CVideoDlg& window,
                    const CRect& released, const CRect& drawn, int& x, int& y, int& width, int& height);
    void ResizeToWall(const CVSceneInfo& record, const CComScreen* screen, const CVideoDlg& window,
                      const CRect& sized, int& x, int& y, int& width, int& height);
    // True with the window's stored rectangle in the outputs when a gesture of it can
    // start from there; false with `drawn` converted.
    bool TakeGestureStart(const CVSceneInfo& record, const CComScreen* screen, const CVideoDlg& window,
                          const CRect& drawn, int& x, int& y, int& width, int& height);
    // A cell's units over its pixels, within the screen's units.
    WallScale HorizontalScale(const CVSceneInfo& record, const CComScreen& screen) const;
    WallScale VerticalScale(const CVSceneInfo& record, const CComScreen& screen) const;
    void ComputeSnapRect(const CFSceneInfo& record, const CRect& rect, CRect& snap, int& column, int& row,
                         int& columns, int& rows);
    int CountWindowsOverCell(const CFSceneInfo& record, const CRect& cell) const;
    int ScreenNumber(const CVSceneInfo& record, const CComScreen* screen) const;
    bool IsNameTaken(const std::string& windowName) const;

    // Drops, by wall kind.
    int DropOnVScene(CVideoDlg* window, CRect rect, int user, int reuse);
    int DropOnWScene2(CVideoDlg* window, CRect rect, const std::vector<CRect>& cells, int user, int reuse);
    int DropOnScene(CVideoDlg* window, CRect rect, const std::vector<CRect>& cells);
    void Attach(CVideoDlg* window, int resizable);
    // A hidden window for a window another console opened.
    void AddHiddenWindow(const std::string& screenName, const std::string& windowName, int kind);
    int Keep(CVideoDlg* window, const CRect& rect);
    int Refuse(CVideoDlg* window, int reuse);

    // Moves, by wall kind; `placed` is where the window was released.
    void MoveOnVScene(CVideoDlg* window, CRect placed);
    void MoveOnWScene2(CVideoDlg* window, CRect placed, const std::vector<CRect>& cells);
    void MoveOnScene(CVideoDlg* window, const POINT& press, const CRect& placed, const std::vector<CRect>& cells);
    // Puts the window at its final place and refreshes WindowRectMap.
    void Finish(CVideoDlg* window, const CRect& placed);

    void MoveHighlight(const CRect& rect);
    // The refusal of a full screen or cell, with the limit in place of its "%d".
    void ShowLimitRefusal(const wchar_t* key, int limit);

    // The grid the cell size was computed for.
    SIZE m_cellClient{-1, -1};
    int m_cellRows = 0;
    int m_cellColumns = 0;
};
