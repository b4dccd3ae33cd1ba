#pragma once
// A video wall's window change that the control server reported, as the reply
// dispatch hands it to the main window in UM_VSCENE_EVENT. Made on the receive
// thread; the receiving window owns and deletes it.
#include <cstdint>
#include <string>

// wParam of UM_VSCENE_EVENT.
enum class VsceneReplyKind : int {
    ScreenChangeTx = 0,
    WindowChangeTx = 1,
    WindowOpen = 2,
    WindowClose = 3,
    WindowAdjust = 4,
    WindowMove = 5,
};

struct VsceneWindowReply {
    std::string Wall;
    std::string Layout;
    std::string Screen;
    std::string Window;
    // -1 where the reply carries no rectangle.
    int32_t X = -1;
    int32_t Y = -1;
    int32_t Width = -1;
    int32_t Height = -1;
    std::string Source;
    // The word after the window in a move reply ("top").
    std::string Stacking;
};
