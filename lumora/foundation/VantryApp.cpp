/*
 * Starts and ends the library's shared services and fills the application object that other code
 * reads. InitInstance works in a fixed order: the folders come first, because the settings, crash
 * dumps, log and delayed.ini all live under DataFolder, then the settings, because the language
 * and the log depend on them. ExitInstance releases the services and removes the exception filter
 * last.
 */
#include "lumora/foundation/VantryApp.h"

#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/CrashHandler.h"
#include "lumora/foundation/HttpHelpers.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/base/Folders.h"
#include "platform/base/Profile.h"
#include "platform/mfc/Afx.h"
#include "platform/base/Time.h"
#include "platform/gdi/GdiplusTypes.h"
#include "platform/gdi/WinGdi.h"
#include "platform/ui/ScopedGetDC.h"
#include "platform/ui/WinUser.h"

#include <string>

#include <sys/stat.h>

namespace {

// Ties a key of delayed.ini to the member it fills, so reading and writing the file share one
// table and a new timing value needs only a new row.
struct DelayedKey {
    const wchar_t* name;
    int CVantryApp::*field;
    int defaultValue;
};

constexpr DelayedKey kDelayedKeys[] = {
    {L"OPERATE_TX_INTERVAL_TIME", &CVantryApp::OperateTxIntervalTime, 500},
    {L"OPERATE_LAYOUT_INTERVAL_TIME", &CVantryApp::OperateLayoutIntervalTime, 500},
    {L"COMMAND_RESPONSE_TIMEOUT", &CVantryApp::CommandResponseTimeout, 3000},
};

// Unlike FileExists, this takes the path literally, with no wildcards.
bool PathExists(const std::wstring& path)
{
    struct stat info {};
    return ::stat(WideToUtf8(path).c_str(), &info) == 0;
}

} // namespace

// Made before the library's load hook runs InitInstance on it: the hook has the
// default priority, and objects of default priority are made in link order.
CVantryApp theApp __attribute__((init_priority(200)));

// The locks are made here and not in InitInstance, so they exist as soon as the object does.
CVantryApp::CVantryApp()
{
    InitializeCriticalSection(&PreviewCallbackLock);
    InitializeCriticalSection(&DecoderOpenLock);
}

CVantryApp::~CVantryApp()
{
    DeleteCriticalSection(&DecoderOpenLock);
    DeleteCriticalSection(&PreviewCallbackLock);
}

BOOL CVantryApp::InitInstance()
{
    InstallSeTranslator();
    InstallUnhandledExceptionFilter();
    // libcurl's global set-up must run before any thread of the library uses it.
    HttpGlobalInit();
    const Gdiplus::GdiplusStartupInput gdiplusInput;
    Gdiplus::GdiplusStartup(&GdiplusToken, &gdiplusInput, nullptr);
    AfxOleInit();
    AfxEnableControlContainer();
    SetRegistryKey(L"Lumora For Windows");

    InitAppFolders();
    SetCrashDumpFolder(DataFolder);
    CSettingsDocument* settings = CSettingsDocument::GetInstance();
    settings->Load(DataFolder);
    // The members below are copies taken at start-up; this code doesn't refresh them when the
    // settings change later.
    const SettingsValues values = settings->GetValues();
    ServerAddress = values.IP;
    Language = values.Language;
    AutoSwitch = 0;
    TimeOut = values.TimeOut;

    CLanguageTable::GetInstance()->Load(LanguageFolder, Language);
    CAppLogFile* log = CAppLogFile::GetInstance();
    // With logging off, no path is given to the log.
    if (values.Log != 0) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        log->SetPath(FormatText(L"%s%04d%02d%02d%02d%02d%02d.log", LogFolder.c_str(), now.wYear, now.wMonth,
                                now.wDay, now.wHour, now.wMinute, now.wSecond));
    }

    // Both factors need a value first, as GetScreenScale leaves them alone on a 1920 x 1080
    // desktop.
    ScaleX = 1.0f;
    ScaleY = 1.0f;
    GetScreenScale(ScaleY, ScaleX);
    DpiZoom = 1.0f;
    if (const ScopedGetDC screen(nullptr); screen) {
        const int programWidth = GetDeviceCaps(screen.Get(), HORZRES);
        // Guards the division. The zoom is physical width over the width the program sees: 3840
        // over 1920 gives 2.0.
        if (programWidth > 0)
            DpiZoom = static_cast<float>(GetDeviceCaps(screen.Get(), DESKTOPHORZRES)) / static_cast<float>(programWidth);
    }

    LoadDelayedConfig();
    InitSocket();
    LayoutActionReady = 1;
    return TRUE;
}

int CVantryApp::ExitInstance()
{
    CSettingsDocument::ReleaseInstance();
    CAppLogFile::GetInstance()->Print("Uninit socket");
    if (GdiplusToken != 0)
        Gdiplus::GdiplusShutdown(GdiplusToken);
    GdiplusToken = 0;
    CAppLogFile::GetInstance()->Print("Lumora App exit ...");
    // The log goes only after the last line has been printed to it.
    CAppLogFile::ReleaseInstance();
    CLanguageTable::ReleaseInstance();
    // The hooks point into this library, which may be unloaded next.
    RemoveUnhandledExceptionFilter();
    return 0;
}

// Each folder ends with "/", which later code relies on when it appends a file name, and which
// makes CreateFolderPath create the last folder too.
void CVantryApp::InitAppFolders()
{
    ModuleFolder = GetModuleFolder();
    SkinFolder = ModuleFolder + L"Skin/";
    LanguageFolder = ModuleFolder + L"Language/";
    DataFolder = GetDocumentsFolder() + L"/Corvane/";
    CreateFolderPath(DataFolder);
    LogFolder = DataFolder + L"log/";
    CreateFolderPath(LogFolder);
}

void CVantryApp::LoadDelayedConfig()
{
    const std::wstring path = DataFolder + L"delayed.ini";
    if (PathExists(path)) {
        // An existing file is only read: a key it lacks takes its default and is not added.
        for (const DelayedKey& key : kDelayedKeys)
            this->*key.field = static_cast<int>(GetPrivateProfileIntW(L"MISC", key.name, key.defaultValue, path.c_str()));
        return;
    }
    // Without a file, the defaults apply and are written out, which leaves a file that can be
    // edited for the next start.
    for (const DelayedKey& key : kDelayedKeys) {
        this->*key.field = key.defaultValue;
        WritePrivateProfileStringW(L"MISC", key.name, std::to_wstring(key.defaultValue).c_str(), path.c_str());
    }
}

int InitSocket()
{
    return 0;
}

// The vertical factor comes first, so callers must mind the order. A 1280 x 1024 desktop gives
// about 0.948 vertically and 0.667 horizontally.
void GetScreenScale(float& vertical, float& horizontal)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0 || (width == 1920 && height == 1080))
        return;
    vertical = static_cast<float>(height) / 1080.0f;
    horizontal = static_cast<float>(width) / 1920.0f;
}
