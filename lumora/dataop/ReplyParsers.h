#pragma once
// Readers of the control server's window-operation replies. Each fills its record
// only when the reply has the exact shape of the kind asked for.
#include "lumora/foundation/VsceneWindowReply.h"
#include "lumora/foundation/WsceneWindowReply.h"

// "vscene screen|window <operation> ... success"; false for a null text or record,
// an unknown kind or a reply of another shape.
bool ParseVsceneReply(const char* reply, VsceneReplyKind kind, VsceneWindowReply* record);
// "wscene2 window <operation> ... success"; false as above.
bool ParseWsceneReply(const char* reply, WsceneReplyKind kind, WsceneWindowReply* record);
