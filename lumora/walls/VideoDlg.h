#pragma once
// One window on a wall pane, and the drag ghost of an encoder tile: a frameless
// pop-up (template 132) that measures the user's press, drag, border resize, pinch
// and double click and hands each to the pane that holds it through the wall
// interface. It decides nothing about the wall itself; a pane that takes it makes
// it a child window. The preview renderer owns its whole client area.
//
// Everything runs on the UI thread.
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Rect.h"

#include <climits>
#include <string>

class CTVWallDlg;
class CWndStatic;

class CVideoDlg : public CDialog {
public:
    static constexpr UINT TemplateId = 132;

    // Windows of a vscene layout get a screen group and a window name with kind 0,
    // wscene2 windows only a window name and kind 7, ghosts nothing.
    CVideoDlg(std::string cellName, std::string screenName, std::string windowName, int kind);
    ~CVideoDlg() override;

    using CDialog::Create;
    BOOL Create(CWnd* parent);
    BOOL PreTranslateMessage(MSG* message) override;

    void SetWindowName(const std::string& name) { WindowName = name; }
    void SetScreenName(const std::string& name) { ScreenName = name; }
    // The owner tile's trueName; empty without one.
    std::string GetOwnerTrueName() const;
    // The parent when it is a wall pane, else null.
    CTVWallDlg* WallPane() const;
    // A tile that goes: the windows that showed its picture stay where they are,
    // without an owner tile, so that no later gesture or repaint reaches for it.
    static void ForgetTile(const CWndStatic* tile);

    // Not owned; set by the tile on its ghost, cleared when the tile goes.
    CWndStatic* OwnerTile = nullptr;
    std::string CellName;
    std::string ScreenName;
    std::string WindowName;
    // 7 for a wscene2 window, else 0.
    int Kind = 0;
    int NcButtonDown = 0;
    // The last rectangle the pane accepted while sizing or zooming (pane client coordinates).
    CRect ResultRect;
    // Where the window stood in its parent when the last press, border drag or pinch
    // began; empty before the first. The pane keeps the wall units of every edge a
    // gesture leaves where it was.
    CRect GestureStartRect;
    // 1: sizing borders, pinch zoom and raise on press; 0: fixed to its cell.
    int Resizable = 0;
    float AspectRatio = 16.0f / 9.0f;
    CPoint ZoomCentre;
    CPoint LastDragPoint{INT_MAX, INT_MAX};
    CPoint PressPoint{INT_MAX, INT_MAX};
    int Dragging = 0;
    CPoint PressClientPoint{INT_MAX, INT_MAX};
    UINT GestureDistance = 0;
    CPoint GesturePoint;

protected:
    DECLARE_MESSAGE_MAP()

    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    LRESULT OnNcHitTest(CPoint point);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnNcLButtonDown(UINT hitTest, CPoint point);
    void OnNcLButtonUp(UINT hitTest, CPoint point);
    void OnSizing(UINT edge, LPRECT rect);
    void OnExitSizeMove();
    LRESULT OnGesture(WPARAM wParam, LPARAM lParam);
    void OnKillFocus(CWnd* newWindow);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnNcPaint();
    void PostNcDestroy() override;

private:
    // A ghost dropped outside every pane: hands its tile back, then goes and frees itself.
    void EndGhost();
    void NoteGestureStart();

    bool m_freeOnDestroy = false;
};
