#pragma once
// One receiver cell of a wall with the encoder windows overlaid on it. Only the
// canvas's dormant receiver-window operations make these; the composed overlay
// text is kept, never sent.
#include "lumora/dataop/KTDeviceRecord.h"
#include "platform/mfc/Rect.h"

#include <memory>
#include <string>
#include <vector>

class CVideoDlg;

// A stored receiver window, as the canvas's restore operation reads it.
struct RxWindowRecord {
    DWORD WallNumber = 0;
    std::wstring WallNames[2];
    int Row = 0;
    int Column = 0;
    DWORD DeviceNumber = 0;
    std::wstring DeviceName;
};

class CRx {
public:
    struct Overlay {
        std::string TxName;
        float Rect[4] = {0, 0, 0, 0};
        CVideoDlg* Window = nullptr;
    };

    CRx(const KTDeviceRecord& device, DWORD wallNumber, int row, int column);

    // Moves an overlay of the same window to the end with its new rectangle, else
    // appends one (dropping the oldest beyond four) and composes the text.
    void AddOverlay(CVideoDlg* window, const float rect[4]);
    // 1 when the record held an overlay of the window (the text is composed again), else 0.
    int RemoveOverlay(CVideoDlg* window);
    void ComposeOverlayText();

    std::string Name;
    KTDeviceRecord Device;
    DWORD WallNumber = 0;
    int Row = 0;
    int Column = 0;
    float Cell[4] = {0, 0, 0, 0};
    std::vector<std::unique_ptr<Overlay>> Overlays;
    std::string OverlayText;
};
