#pragma once
// A video wall's window change that the control server reported, as the reply
// dispatch hands it to the main window in UM_VSCENE_EVENT. Made on the receive
// thread; the receiving window owns and deletes it.
#include "lumora/foundation/WallWindowReply.h"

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

struct VsceneWindowReply : WallWindowReply {
    std::string Layout;
    std::string Screen;
};
