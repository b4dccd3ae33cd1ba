#pragma once
// The encoder tile: the drag source of the console, whose ghost is a wall window.
// Declared here with the members the wall window and the canvas reach; the tile's
// own behaviour comes with the tile strips.
#include "lumora/dataop/PreviewStream.h"
#include "platform/mfc/Dialog.h"

#include <string>

class CVideoDlg;

class CWndStatic : public CDialog {
public:
    // 1 while a drag of this tile is under way.
    int Dragging = 0;
    // The floating window of the drag under way; null otherwise.
    CVideoDlg* Ghost = nullptr;
    CPreviewStream Preview;
    std::string TrueName;
    std::string DisplayName;
};
