/*
 * Builds the program in dependency order and takes it down again. Start creates the components
 * first, then the application object that uses them, then resources, log, web engine, controls and
 * language, and last the notify center and the main window. Run needs the window that a successful
 * Start leaves behind. ShutDown belongs after the loop and drops the main window first, because
 * web controls still call the engine while they are destroyed. When the resources cannot be
 * opened, Start itself undoes what it has built.
 */
#include "tarn/TarnApp.h"

#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/base/Folders.h"
#include "platform/soui/SApplication.h"
#include "platform/soui/SComponent.h"
#include "platform/soui/SImgDecoderFactory.h"
#include "platform/soui/SNotifyCenter.h"
#include "platform/soui/SXmlDoc.h"
#include "platform/web/WkeLibrary.h"
#include "tarn/MainDlg.h"
#include "tarn/TarnControls.h"
#include "tarn/TarnEvents.h"
#include "tarn/TarnHelpers.h"
#include "tarn/TarnNamedIds.h"

#include <filesystem>
#include <system_error>

using namespace SOUI;

namespace {

constexpr const wchar_t* kImgDecoderName = L"imgdecoder-gdip";

} // namespace

CTarnApp::CTarnApp(HINSTANCE instance) : m_instance(instance) {}

// Defaulted here, where the types that the header only declares are complete, as the unique_ptr
// members need.
CTarnApp::~CTarnApp() = default;

int CTarnApp::Start()
{
    // The settings, read before the working folder changes.
    CSettingsDocument::GetInstance()->Load(GetSettingsFolder());

    std::error_code ignored;
    // The error is dropped: if the change fails, the start goes on in the old folder.
    std::filesystem::current_path(std::filesystem::path(WideToUtf8(GetModuleFileFolder())) / ".." / "TARN", ignored);

    m_renderFactory = SComponent::CreateAs<SRenderFactory>(L"render-skia.dll");
    m_imgDecoder = SComponent::CreateAs<SImgDecoderFactory>(std::wstring(kImgDecoderName) + L".dll");
    m_translator = SComponent::CreateAs<STranslatorMgr>(L"translator.dll");
    if (m_renderFactory)
        m_renderFactory->SetImgDecoderFactory(m_imgDecoder);
    m_app = std::make_unique<SApplication>(m_renderFactory, m_instance, L"SOUIHOST");
    // The kit's system resources are built in: there is no module to load.

    m_resources = std::make_shared<SResProviderFiles>();
    // The name is relative, so it depends on the working folder set above.
    if (!m_resources->Init(L"uires")) {
        m_app.reset();
        m_resources.reset();
        m_translator.reset();
        m_imgDecoder.reset();
        m_renderFactory.reset();
        return 1;
    }

    m_logManager = SComponent::CreateAs<SLogManager>(L"log4z.dll");
    if (m_logManager) {
        // "log/" is appended directly, so the settings folder has to end with a separator.
        const std::wstring logFolder = GetSettingsFolder() + L"log/";
        std::filesystem::create_directories(WideToUtf8(logFolder), ignored);
        m_logManager->SetLoggerName(L"soui");
        m_logManager->SetLogFile(logFolder + L"tarn.log");
        m_logManager->Start();
    }
    m_app->SetLogManager(m_logManager);

    LoadWebEngine();
    RegisterTarnControls(*m_app);
    m_app->AddResProvider(m_resources, L"uidef:xml_init");
    RegisterTarnNamedIds(*m_app);
    InstallLanguage();

    m_notifyCenter = std::make_unique<SNotifyCenter>();

    m_mainDlg = std::make_unique<CMainDlg>();
    const SSubscriber mainEvents(&CMainDlg::_HandleEvent, m_mainDlg.get());
    // The main window is subscribed before Create, so events fired during its creation can already
    // reach it.
    m_notifyCenter->RegisterEventMap(mainEvents);
    m_notifyCenter->addEvent(ShowLoginEventNotify::EventID, L"on_event_notify", mainEvents);
    m_mainDlg->Create(GetActiveWindow());
    SendMessage(m_mainDlg->m_hWnd, WM_INITDIALOG, 0, 0);
    m_mainDlg->CenterWindow();
    SetWindowLongPtr(m_mainDlg->m_hWnd, GWL_STYLE, WS_CLIPCHILDREN);
    RECT desktop{};
    ::GetWindowRect(GetDesktopWindow(), &desktop);
    // The window gets the desktop's full size here, but SWP_HIDEWINDOW keeps it off the screen.
    SetWindowPos(m_mainDlg->m_hWnd, HWND_TOPMOST, 0, 0, desktop.right - desktop.left, desktop.bottom - desktop.top,
                 SWP_HIDEWINDOW);
    return 0;
}

int CTarnApp::Run() { return m_app->Run(m_mainDlg->m_hWnd); }

void CTarnApp::ShutDown()
{
    m_mainDlg.reset();
    m_notifyCenter.reset();
    m_app.reset();
    // The main window and its web views are gone by now; the flag skips an engine that did not
    // open.
    if (m_engineStarted)
        WkeLibrary::Instance().Shutdown();
    m_resources.reset();
    m_logManager.reset();
    m_translator.reset();
    m_imgDecoder.reset();
    m_renderFactory.reset();
}

void CTarnApp::LoadWebEngine()
{
    // One box for every entry point the module lacks; start-up goes on without it.
    const auto missing = [](const char* name) {
        MessageBoxW(nullptr, L"wke api not found", AnsiToWide(name).c_str(), MB_OK);
    };
    WkeLibrary& engine = WkeLibrary::Instance();
    m_engineStarted = m_webModule.empty() ? engine.Open(missing) : engine.OpenFrom(m_webModule, missing);
}

void CTarnApp::InstallLanguage()
{
    if (!m_translator)
        return;
    const int language = CSettingsDocument::GetInstance()->GetValues().Language;
    m_app->SetTranslator(m_translator);
    SXmlDoc document;
    // Language 2 takes the cn strings and any other value the en ones; without the document no
    // strings are installed.
    if (!m_app->LoadXmlDocment(document, language == 2 ? L"LANG:cn" : L"LANG:en"))
        return;
    std::shared_ptr<STranslator> strings = m_translator->CreateTranslator();
    strings->Load(document.child(L"language"));
    m_translator->InstallTranslator(strings);
}
