#pragma once
// A wscene2 wall's window change that the control server reported, as the reply
// dispatch hands it to the main window in UM_WSCENE2_EVENT. Made on the receive
// thread; the receiving window owns and deletes it.
#include "lumora/foundation/WallWindowReply.h"

// wParam of UM_WSCENE2_EVENT.
enum class WsceneReplyKind : int {
    WindowOpen = 1,
    WindowClose = 2,
    WindowAdjust = 3,
    WindowMove = 4,
};

struct WsceneWindowReply : WallWindowReply {};
