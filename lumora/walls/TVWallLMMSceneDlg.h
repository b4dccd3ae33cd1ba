#pragma once
// The pane of a multiview device: one display showing several encoders as windows,
// described by a layout (mscene) of the zone. It outlines the layout's windows, takes
// dropped encoders as windows and lets the user move, resize, raise and remove them.
// A server layout is switched window by window ("mscene change"); a custom layout, made
// in this console, is sent whole as one "mview set" after every change and stored in
// the settings file.
//
// Every operation looks the record up anew (FindMScene) and holds MSceneLock while it
// reads or edits it (never across a message box): the receive thread may replace it.
//
// Everything runs on the UI thread.
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/walls/TVWallDlg.h"

#include <string>
#include <vector>

struct WallScale;

class CTVWallLMMSceneDlg : public CTVWallDlg {
public:
    struct WindowRectEntry {
        CRect Rect;
        std::string Name;
    };
    // Device coordinates of a window: x, y, width, height.
    struct DeviceRect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };

    explicit CTVWallLMMSceneDlg(CWnd* parent) : CTVWallDlg(parent) {}

    // The wall interface. Cells are the windows' rectangles inset by 1 pixel, in the
    // record's window order.
    std::vector<CRect> GetScreenCells() override;
    CRect GetScreenRectByName(const std::string& name) override;
    void DrawScreens(CDC* dc) override;
    void DrawOverlays(CDC* dc) override;
    // Empties the closing window's source: in the layout for a custom one (stored and
    // sent whole), by "mscene change ... NULL " for a server one. Without a window it
    // names CurrentWindowName. 1 when a line was queued.
    int ClearSources(CVideoDlg* closing) override;
    void OnCellChosen(CRect cell, int value) override;
    // Screen rectangle; 1 when the pane keeps the window.
    int DropWindow(CVideoDlg* window, int left, int top, int right, int bottom, int user, int reuse) override;
    void CommitWindowMove(CVideoDlg* window, int x, int y) override;
    int CommitWindowResize(CVideoDlg* window, const CRect& rect) override;
    std::vector<CRect> GetScreenRects() override;
    int ValidateWindowRect(const CRect& rect, CRect& bounds) override;
    int RaiseWindow(const std::string& screenName, const std::string& windowName, int keep) override;

    // Drawing steps; the third draws nothing.
    virtual void DrawScreenBorders(CDC* dc);
    virtual void DrawGridLines(CDC* dc);
    virtual void DrawScreenOutlines(CDC* dc);

    // Sends the layout as "mview set" (lowest layer first) and stores a custom one in
    // the settings file. 0 without the record.
    int BuildMviewCommand();
    // Searches from the last window: by centre, the window whose cell holds the
    // rectangle's centre; else the one whose cell matches it (2 pixels).
    bool FindWindowAtRect(bool byCentre, const CRect& rect, CRect& cell, std::string& name);
    bool IsCentreInPane(const CRect& rect);
    // The cell of the first window of that name when it holds the rectangle's centre.
    bool FindWindowRectByName(const std::string& name, const CRect& rect, CRect& cell);
    // Each changes the first window of that name and sends the layout; 1 when found.
    int SetWindowSource(const std::string& windowName, const std::string& source);
    // `from`: where the gesture that ends here began; the edges it left keep their units.
    int SetWindowRect(const std::string& windowName, const CRect& rect, const CRect& from = CRect());
    int AddWindowToLayout(const CRect& rect, const WindowEntry& entry);
    // Puts the pane's windows that belong above the one at the rectangle back on top.
    void RestackWindows(const CRect& rect);
    // Pane (cell) rectangle to device units and back; empty sizes give zeros.
    DeviceRect RectToDevice(const CRect& rect);
    CRect DeviceToRect(const DeviceRect& device);
    // Unlocked custom layout: 1 with the window moved (and `placed` shifted into the
    // pane); 0 when its centre left the pane and the window left the layout.
    int MoveWindowInLayout(const std::string& windowName, CRect& placed, const CRect& from = CRect());
    // Locked custom layout: 1 with the cell to snap back to; 0 when the window's
    // source was emptied.
    int SnapToWindow(const std::string& windowName, CRect& placed);
    static bool CompareWindowLayer(const std::unique_ptr<WindowEntry>& a, const std::unique_ptr<WindowEntry>& b);

    // Rebuilt by GetScreenCells; insertion order, first match wins.
    std::vector<WindowRectEntry> WindowRectMap;
    std::string CurrentWindowName;
    std::string DeviceTrueName;
    std::string DeviceLayoutName;
    // The side panel's access to DeviceTrueName and DeviceLayoutName.
    void SetDeviceTrueName(const std::string& name);
    void SetCurrentLayout(const std::string& name);
    std::string GetCurrentLayout() const;

private:
    using MScenePtr = CJsonDataManager::MScenePtr;

    // Null when the model holds no such layout. The caller holds MSceneLock.
    MScenePtr Record() const;
    // The cached client size follows the pane's size.
    void UpdateClientSize();
    CRect FullRect(const CMSceneInfo& record, const WindowEntry& window) const;
    DeviceRect RectToDevice(const CMSceneInfo& record, const CRect& rect) const;
    // Set the window's units after the gesture that began at `from`: a border drag or
    // pinch that ended at `rect`, or a move released at `released` that the pane drew
    // at `drawn`. Without a start the drawn rectangle is converted whole.
    void ResizeInLayout(const CMSceneInfo& record, WindowEntry& window, const CRect& rect, const CRect& from) const;
    void MoveInLayout(const CMSceneInfo& record, WindowEntry& window, const CRect& released, const CRect& drawn,
                      const CRect& from) const;
    // The device's units over the pane's pixels, and the window kept within the device.
    bool HasScale(const CMSceneInfo& record) const;
    WallScale HorizontalScale(const CMSceneInfo& record) const;
    WallScale VerticalScale(const CMSceneInfo& record) const;
    static void SetUnits(WindowEntry& window, const DeviceRect& device);
    std::vector<CRect> Cells(const CMSceneInfo& record);
    bool FindWindowAtRect(const CMSceneInfo& record, bool byCentre, const CRect& rect, CRect& cell,
                          std::string& name);
    int SendLayout(CMSceneInfo& record);
    // Removes the window from the layout, closing the gap in the layers.
    bool RemoveFromLayout(CMSceneInfo& record, const std::string& windowName);
    bool IsNameTaken(const CMSceneInfo& record, const std::string& name) const;
    // Makes the window a child of the pane at the cell, registered and shown.
    void Dock(CVideoDlg* window, const CRect& cell, int resizable);
    void Show(CVideoDlg* window, const CRect& rect);
};
