#pragma once
// Tarn's start-up and shut-down, in their fixed order, around the kit's message
// loop: Start brings up the settings, the working folder, the kit with its
// components and resources, the web engine, Tarn's controls, the language, the
// notify center and the hidden main window; ShutDown takes them down again.
// UI thread only; one per process.
#include "platform/base/WinTypes.h"

#include <memory>
#include <string>

namespace SOUI {
class SApplication;
class SImgDecoderFactory;
class SLogManager;
class SNotifyCenter;
class SRenderFactory;
class SResProviderFiles;
class STranslatorMgr;
} // namespace SOUI

class CMainDlg;

class CTarnApp {
public:
    explicit CTarnApp(HINSTANCE instance);
    ~CTarnApp();
    CTarnApp(const CTarnApp&) = delete;
    CTarnApp& operator=(const CTarnApp&) = delete;

    // 0 when the main window runs; 1 when the UI resources cannot be opened
    // (nothing is shown then).
    int Start();
    // The message loop's result.
    int Run();
    // After the loop: the main window, the notify center, the kit, the engine and
    // the components go, in that order.
    void ShutDown();

    // The web engine module to load instead of the one beside the program (tests).
    void SetWebModule(const std::string& path) { m_webModule = path; }
    CMainDlg* GetMainDlg() const { return m_mainDlg.get(); }

private:
    void LoadWebEngine();
    void InstallLanguage();

    HINSTANCE m_instance = nullptr;
    std::string m_webModule;
    std::shared_ptr<SOUI::SRenderFactory> m_renderFactory;
    std::shared_ptr<SOUI::SImgDecoderFactory> m_imgDecoder;
    std::shared_ptr<SOUI::STranslatorMgr> m_translator;
    std::shared_ptr<SOUI::SLogManager> m_logManager;
    std::shared_ptr<SOUI::SResProviderFiles> m_resources;
    std::unique_ptr<SOUI::SApplication> m_app;
    std::unique_ptr<SOUI::SNotifyCenter> m_notifyCenter;
    std::unique_ptr<CMainDlg> m_mainDlg;
    bool m_engineStarted = false;
};
