#pragma once
// Common base of every record that can become a wall pane or a tile.

// Which record a display record is, and so which wall pane shows it.
enum DisplayDevKind {
    e_DevKind_Scene = 0,
    e_DevKind_SingleScreen = 1,
    e_DevKind_Transmitter = 2,
    e_DevKind_MSceneTile = 3,
    e_DevKind_VScene = 4,
    e_DevKind_MSceneOverlay = 5,
    e_DevKind_HTX = 6,
    e_DevKind_WScene2 = 7,
};

class CDisplayDev {
public:
    virtual ~CDisplayDev() = default;

    // Display order: the main window orders its wall panes by it.
    int sequence = 0;
    int kind = 0;
};
