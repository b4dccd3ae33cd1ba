#pragma once
// What a preview takes from the application object: where the status pictures and
// the snapshot's work files live, and the stream socket's time-out.
#include "platform/base/WinTypes.h"

#include <string>

struct PreviewSettings {
    // Both end with "/".
    std::wstring SkinFolder;
    std::wstring DataFolder;
    int TimeOut = 3000;
    // The download thread's pauses after a failed try and after a failed socket.
    // A stop ends either at once; tests lengthen them to catch a thread inside one.
    DWORD RetryPause = 100;
    DWORD FailedSocketPause = 200;
    // Before a link is made again after one that ended without a whole picture: the
    // first pause, doubled after each further such end up to the longest. A whole
    // picture brings it back to the first; a stop ends it at once.
    DWORD FirstRelinkPause = 250;
    DWORD LongestRelinkPause = 4000;
};
