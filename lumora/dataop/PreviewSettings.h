#pragma once
// What a preview takes from the application object: where the status pictures and
// the snapshot's work files live, and the stream socket's time-out.
#include <string>

struct PreviewSettings {
    // Both end with "/".
    std::wstring SkinFolder;
    std::wstring DataFolder;
    int TimeOut = 3000;
};
