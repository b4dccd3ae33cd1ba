#pragma once
// The settings page's save actions that the log-in and main windows share; each
// shows its outcome in the program's message box. UI thread only.
#include "platform/soui/SWindow.h"

// Saves the address of the page's `edit_device_ip` as `IP`, emptying the standby
// addresses the page does not show, and reloads the settings; true when saved.
bool SubmitServerAddress(SOUI::SWindow* host);
// Stores the language of the list's position, with a message only when the file
// could not take it; false for -1 or an unknown position.
bool StoreLanguageChoice(int position);
