#pragma once
// The console library's application object. Its start-up runs when the library
// is loaded and fixes what every other part of the library finds here: the
// folders, the copies of the settings it works with, the screen factors, the
// timing values and two process-wide locks.
#include "platform/base/Sync.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/WinAppEx.h"

#include <algorithm>
#include <string>
#include <vector>

class CVantryApp : public CWinAppEx {
public:
    CVantryApp();
    ~CVantryApp() override;
    CVantryApp(const CVantryApp&) = delete;
    CVantryApp& operator=(const CVantryApp&) = delete;

    BOOL InitInstance() override;
    // Frees the settings document, the log and the language table. Every thread
    // of the library must have been stopped and joined before.
    int ExitInstance() override;
    void InitAppFolders();
    void LoadDelayedConfig();
    // The one factor of the windows' lengths, offsets and font heights: the smaller of
    // the two screen factors. The windows are drawn for 1920 x 1080; one factor keeps
    // their shapes (a tile's picture stays 16:9) and the smaller one keeps them inside
    // a desktop of any other shape, 5:4 and 4:3 included. On 16:9 it equals both.
    float LayoutScale() const { return std::min(ScaleX, ScaleY); }

    std::wstring ModuleFolder;
    std::wstring SkinFolder;
    std::wstring LanguageFolder;
    std::wstring DataFolder;
    std::wstring LogFolder;
    std::wstring LogoPath;
    std::wstring ServerAddress;
    int Language = 1;
    int AutoSwitch = 0;
    int TimeOut = 3000;
    std::vector<std::wstring> ExcludedTX;
    std::vector<std::wstring> ExcludedGroups;
    std::vector<std::wstring> ExcludedUngroupedTX;
    int LayoutActionReady = 0;
    CRITICAL_SECTION PreviewCallbackLock;
    CRITICAL_SECTION DecoderOpenLock;
    float ScaleX = 0.0f;
    float ScaleY = 0.0f;
    float DpiZoom = 0.0f;
    int OperateTxIntervalTime = 0;
    int OperateLayoutIntervalTime = 0;
    int CommandResponseTimeout = 0;
    ULONG_PTR GdiplusToken = 0;
};

extern CVantryApp theApp;

// Sockets need no start-up on Linux: the version granted is always 2.0, so
// this reports success.
int InitSocket();
// Desktop height / 1080 into `vertical`, width / 1920 into `horizontal`; both
// stay as they are on a 1920 x 1080 desktop or when no desktop is known.
void GetScreenScale(float& vertical, float& horizontal);
