#pragma once
// The wall canvas every wall pane derives from: a borderless child dialog (template
// 131) that shows the screens of one display unit as a grid of cells, owns the wall
// windows on it and turns their gestures into calls of the wall interface below.
// The order of the virtual operations is the panes' slot order: keep it.
//
// Everything runs on the UI thread.
#include "lumora/walls/Rx.h"
#include "platform/gdi/GdiScoped.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Rect.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CVideoDlg;

// A wall window treats its parent as a wall pane only when the parent carries this tag.
constexpr int WallPaneTag = 1314;

class CTVWallDlg : public CDialog {
public:
    static constexpr UINT TemplateId = 131;

    explicit CTVWallDlg(CWnd* parent);
    // Frees the receiver records and every window the pane owns, also those whose
    // close message is still queued.
    ~CTVWallDlg() override;

    // The wall interface.
    virtual std::vector<CRect> GetScreenCells();
    // The first cell when the name is DroppedTxName, else an empty rectangle.
    virtual CRect GetScreenRectByName(const std::string& name);
    virtual void DrawScreens(CDC* dc) = 0;
    virtual void DrawOverlays(CDC* dc) = 0;
    // Draws nothing; the single-screen pane puts its picture here.
    virtual void DrawBackground(CDC* dc);
    virtual void OpenRxWindow(int row, int column, DWORD deviceNumber, const std::wstring& deviceName,
                              DWORD wallNumber);
    virtual void EmptyHook(int value);
    virtual int ClipWindowToCell(CRx* record, CVideoDlg* window);
    virtual void ReportLayout();
    // Always 1.
    virtual int RestoreWindows(const std::vector<RxWindowRecord>& records);
    virtual void DeleteObjects();
    virtual void CloseWindow(CVideoDlg* window);
    virtual void CloseAllWindows();
    // Sends "matrix set NULL" for the pane's screens; 0 when there are none or the
    // line was refused. The window being closed (or null) is for the panes; the base
    // ignores it.
    virtual int ClearSources(CVideoDlg* closing);
    virtual void OnCanvasLButtonDown(UINT flags, int x, int y);
    virtual void OnCanvasLButtonDblClk(UINT flags, int x, int y);
    // Screen point.
    virtual void DropAtPoint(int x, int y);
    virtual void OnCellChosen(CRect cell, int value);
    virtual CRect GetDropRect(const std::string& name);
    // Screen rectangle; the base ignores user and reuse. 1 when a cell took the window.
    virtual int DropWindow(CVideoDlg* window, int left, int top, int right, int bottom, int user, int reuse);
    // Screen press point; x INT_MAX means none.
    virtual void CommitWindowMove(CVideoDlg* window, int x, int y);
    // proposed is in screen coordinates and changed in place; result in client ones.
    virtual int OnWindowSizing(CVideoDlg* window, UINT edge, RECT* proposed, CRect& result);
    // centre is in screen coordinates.
    virtual int OnWindowZoom(double factor, CVideoDlg* window, CPoint centre, CRect& result);
    virtual int CommitWindowResize(CVideoDlg* window, const CRect& rect);
    virtual int CanAcceptDrop(int left, int top, int right, int bottom);
    virtual std::vector<CRect> GetScreenRects();
    // point: client point of the click, x + y * 65536.
    virtual void OnWindowDoubleClick(CVideoDlg* window, LPARAM point);
    // 1 with the bounds that hold the rectangle; 0 when there are none.
    virtual int ValidateWindowRect(const CRect& rect, CRect& bounds);
    // listed 0 appends the window to Windows first. A window within 2 pixels of
    // another on every edge replaces it.
    virtual int RegisterWindow(const CRect& rect, CVideoDlg* window, int listed);
    virtual int RaiseWindow(const std::string& screenName, const std::string& windowName, int value);

    // Shifts the rectangle into the bounds of ValidateWindowRect keeping its size;
    // 0 without bounds.
    int FitRectToBounds(CRect& rect);
    // 1 when the window was appended, 0 for null.
    int AddWindow(CVideoDlg* window);

    using CDialog::Create;
    BOOL Create(CWnd* parent);
    BOOL PreTranslateMessage(MSG* message) override;

    UINT RxCountV = 1;
    UINT RxCountH = 1;
    int Rows = 1;
    int Columns = 1;
    // Oldest first; never a null entry.
    std::vector<CVideoDlg*> Windows;
    std::vector<std::unique_ptr<CRx>> RxRecords;
    std::array<UINT, 3> WallNumbers{};
    std::array<std::wstring, 2> WallNames;
    int AcceptDrop = 1;
    CRect Highlight;
    int CellWidth = 0;
    int CellHeight = 0;
    std::string DroppedTxName = "NO TX";
    std::string DroppedTxDisplayName = "NO TX";
    std::vector<std::string> ScreenNames;
    std::vector<std::string> LayoutNames;
    int Tag = WallPaneTag;
    // Tick of the pane's last removal of a window after a drag.
    DWORD LastTxOperationTick = 0;

protected:
    DECLARE_MESSAGE_MAP()

    LRESULT OnCloseWindowMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseAllMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowDropped(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowDblClk(WPARAM wParam, LPARAM lParam);
    LRESULT OnRedraw(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    BOOL OnHelpInfo(HELPINFO* info);

    // Clears the pane's screens and posts the window's close to the pane.
    void DiscardWindow(CVideoDlg* window);
    CRect ClientRectOf(CVideoDlg* window) const;

private:
    bool Owns(CVideoDlg* window) const;
    void FreeWindow(CVideoDlg* window);

    // Windows taken out of Windows whose close message is still queued.
    std::vector<CVideoDlg*> m_awaitingClose;
    // The canvas as last drawn, the size of the client area.
    OwnedBitmap m_backBuffer;
    CSize m_backBufferSize;
};
