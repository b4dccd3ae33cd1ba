#pragma once
// What a preview takes from the application object: where the status pictures and
// the snapshot's work files live, and the stream socket's time-out.
#include "platform/base/WinTypes.h"

#include <string>

// The tile's name strip under its picture, on a 1920 x 1080 desktop: pictures leave it
// free. The one height of that strip, for the preview and the tile alike.
constexpr int kNameStripHeight = 25;

struct PreviewSettings {
    // Both end with "/".
    std::wstring SkinFolder;
    std::wstring DataFolder;
    int TimeOut = 3000;
    // The name strip's height on this desktop: it grows and shrinks with the tile.
    int NameStripHeight = kNameStripHeight;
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
