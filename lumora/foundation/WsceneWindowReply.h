#pragma once
// A wscene2 wall's window change that the control server reported, as the reply
// dispatch hands it to the main window in UM_WSCENE2_EVENT. Made on the receive
// thread; the receiving window owns and deletes it.
#include <cstdint>
#include <string>

// wParam of UM_WSCENE2_EVENT.
enum class WsceneReplyKind : int {
    WindowOpen = 1,
    WindowClose = 2,
    WindowAdjust = 3,
    WindowMove = 4,
};

struct WsceneWindowReply {
    std::string Wall;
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
