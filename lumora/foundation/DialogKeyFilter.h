#pragma once
// The console's panes, panels and pages neither close nor press a button on Enter
// or Esc: they end only by their own controls. A dialog that asks for an answer
// takes the two keys as its Ok and Cancel buttons instead. Call from a dialog's
// PreTranslateMessage override.
#include "platform/mfc/Dialog.h"

// TRUE when the message was a key-down of Enter or Esc, which it consumes; any other
// message gets the dialog's standard handling and its answer.
BOOL FilterEnterEscape(CDialog* dialog, MSG* message);
// The same, with a key-down of Enter pressing the button `okId` and one of Esc the
// button `cancelId`, as the buttons' own clicks do.
BOOL FilterEnterEscape(CDialog* dialog, MSG* message, int okId, int cancelId);
