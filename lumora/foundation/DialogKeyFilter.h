#pragma once
// The console's dialogs neither close nor press a button on Enter or Esc: a wall
// pane, a panel or a page ends only by its own controls. Call from a dialog's
// PreTranslateMessage override.
#include "platform/mfc/Dialog.h"

// TRUE when the message was a key-down of Enter or Esc, which it consumes; any other
// message gets the dialog's standard handling and its answer.
BOOL FilterEnterEscape(CDialog* dialog, MSG* message);
