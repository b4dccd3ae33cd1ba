#pragma once
// One encoder tile of the main window's tile strips (template 146, no controls):
// the encoder's live preview above its name, and the drag source of the whole
// console. The user presses a tile and drags a floating copy of its preview (the
// ghost, a wall window) over the row of wall panes; released on a pane, the pane
// takes the ghost and the tile completes the switch with the command that the
// pane's drop needs. Released on the main window's "ALL" button, the encoder goes
// to every screen. The tile also places its preview on the walls when the server
// reports another console's switch (MirrorWindowEvent).
//
// Everything runs on the UI thread; the preview's threads draw into the tile and
// into every window attached to its preview.
#include "lumora/dataop/KTEncoderTileHook.h"
#include "lumora/dataop/PreviewStream.h"
#include "platform/gdi/GdiScoped.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Rect.h"

#include <climits>
#include <string>

class CTVWallDlg;
class CSingleScreenLMDlg;
class CTVWallLMDlg;
class CTVWallLMMSceneDlg;
class CVideoDlg;

class CWndStatic : public CDialog {
public:
    static constexpr UINT kTemplateId = 146;
    // The ghost's size in pixels, not scaled: a tile's picture area.
    static constexpr int kGhostWidth = 226;
    static constexpr int kGhostHeight = 127;
    // A press must move farther than this before a drag starts.
    static constexpr int kDragStart = 10;

    // The name strip under the picture on this desktop, by the layout factor like the
    // name's font, so the name fits its strip at any size.
    static int NameStripHeight();

    explicit CWndStatic(CWnd* parent = nullptr);
    ~CWndStatic() override;

    using CDialog::Create;
    BOOL Create(CWnd* parent);
    BOOL PreTranslateMessage(MSG* message) override;

    // Starts this tile's preview from the stream address, drawing into the tile.
    int StartPreview(const std::string& streamUrl);

    // ---- Drop ----------------------------------------------------------------------
    // rect in screen coordinates; user 1 lets the pane send its window command.
    // The pane's drop result, or 0 when no pane took the ghost (it is closed then).
    int DropTxOnWalls(const CRect& rect, int user, int reuse);
    // Places this encoder's picture where a notice of another console says: on every
    // video-wall pane, the receiver's cells (cellName) or the named window, a window
    // the pane shows already when reuse is 1.
    void MirrorWindowEvent(const std::string& cellName, const std::string& windowName, int reuse);
    // Closes the ghost and sends "matrix set" with the encoder alone, unless no pane is shown.
    void SendTxToAllScreens();
    // Detaches, destroys and deletes the ghost: 1, or 0 when there is none.
    int CloseGhost();
    // The argument text of the line that completes a drop on this video-wall pane:
    // "TX rx ... " on a scene wall, "wall layout screen window TX" on a vscene wall.
    std::string BuildDropCommand(CTVWallLMDlg& wall);
    void SendMatrixSet(const std::string& text);
    void SendMsceneChange(const std::string& text);
    void SendVsceneWindowChangeTx(const std::string& text);

    // ---- State -------------------------------------------------------------------
    // Of CurrentColor, answered to the tile's colour request.
    OwnedBrush BackBrush;
    COLORREF CurrentColor = RGB(90, 90, 90);
    COLORREF FocusColor = RGB(18, 18, 18);
    // 1 while a drag of this tile is under way.
    int Dragging = 0;
    // Client point of the last left press; INT_MAX before the first.
    int PressX = INT_MAX;
    int PressY = INT_MAX;
    // The floating window of the drag under way; null otherwise.
    CVideoDlg* Ghost = nullptr;
    CPreviewStream Preview;
    // The encoder's online flag when the tile was built or last notified.
    int Online = 0;
    // 1 while the main window counts the preview as running.
    int PreviewStarted = 0;
    // 1 when the strip started the preview itself.
    int PreviewStartedAtBuild = 0;
    // 1 while the tile is on its strip's visible page.
    int Visible = 0;
    // The encoder's address (empty on the full-screen strip), trueName (the name
    // in every command) and the name drawn (its alias, else its trueName).
    std::string Address;
    std::string TrueName;
    std::string DisplayName;
    // Tick of the last completed release.
    DWORD LastDropTick = 0;
    // The binary client's messages to the tile.
    CKTEncoderTileHook BinaryHook;

protected:
    DECLARE_MESSAGE_MAP()

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HBRUSH CtlColor(CDC* dc, UINT kind);
    void OnSetFocus(CWnd* previous);
    void OnKillFocus(CWnd* next);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    LRESULT OnGhostLostFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnTileRedraw(WPARAM wParam, LPARAM lParam);

private:
    bool CanStartDrag(CPoint point) const;
    void MoveGhost(CPoint client);
    // Screen rectangle of the main window's "ALL" button while it is shown; empty otherwise.
    CRect AllScreensTarget() const;
    // The pane a drop of `rect` (screen) goes to: within the host's width, under the
    // centre and accepting; null for none.
    CTVWallDlg* TargetPane(const CRect& rect) const;
    void MirrorOnScene(CTVWallLMDlg& wall, const std::string& cellName);
    // False when the named window lies on no screen of the layout: the notice ends there.
    bool MirrorOnVScene(CTVWallLMDlg& wall, const std::string& cellName, const std::string& windowName, int reuse);
    void MirrorOnWScene2(CTVWallLMDlg& wall, const std::string& windowName, int reuse);
    // The pane's window of that name, or null with the trace line.
    static CVideoDlg* ShownWindow(CTVWallLMDlg& wall, const std::string& windowName);
    void MirrorOnMultiview(CTVWallLMMSceneDlg& multiview, const std::string& cellName, const std::string& windowName);
    void PlaceMirror(CTVWallDlg& wall, CRect rect, CVideoDlg* window, int reuse);
    // After a pane kept the window: the one line that completes that pane's drop.
    void CompleteDrop(CVideoDlg& window);
    // "matrix set TX RX" and the local route.
    void CompleteSingleScreenDrop(CSingleScreenLMDlg& screen);
    // "mscene change" for a server layout; nothing for a custom one.
    void CompleteMultiviewDrop(CTVWallLMMSceneDlg& multiview);
    // Back to idle after a release.
    void EndDrag();
};
