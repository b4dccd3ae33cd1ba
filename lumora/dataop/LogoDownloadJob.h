#pragma once
// The installation's logo, fetched from the control server after each connection
// on a worker thread of its own. The starter fills a job and hands it to the
// thread, which owns it from then on and deletes it when it has posted its result.
#include "lumora/dataop/HttpSocket.h"
#include "lumora/foundation/UserMessages.h"
#include "platform/ui/WinUser.h"

#include <memory>
#include <string>

constexpr char kLogoUrlFormat[] = "http://%s/customization/logoforwindows.png";

struct LogoDownloadJob {
    // The thread's own copy, so the starter's text may go away at once.
    std::string LogoUrl;
    CHttpSocket HttpClient;
    // Where logo.png goes ("/"-terminated) and who hears the result.
    std::wstring DataFolder;
    HWND NotifyWindow = nullptr;
};

// A fresh job for one download.
std::unique_ptr<LogoDownloadJob> GetLogoHttpSocket();

// Thread body; takes ownership of the LogoDownloadJob it is given. Posts
// UM_LOGO_DOWNLOADED with wParam 1 when a complete logo.png was written, else 0.
DWORD LogoDownloadThread(LPVOID job);
