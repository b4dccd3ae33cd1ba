#pragma once
// The kit application, one per process (reached through getSingleton): made with
// a render factory, the program's instance and the host window class name. It
// holds the object factories by XML tag, the resources with the UI definition and
// the skin pool, the translator and the log manager, and runs the message loop.
// Built-in window tags: window, text, img, imgbtn, button, progress, radio, edit,
// tabctrl, page, comboview; built-in skin tag: imgframe. UI thread only.
#include "platform/soui/SBitmap.h"
#include "platform/soui/SLogManager.h"
#include "platform/soui/SRenderFactory.h"
#include "platform/soui/SResProviderFiles.h"
#include "platform/soui/SSkinPool.h"
#include "platform/soui/STranslatorMgr.h"
#include "platform/soui/SUiDef.h"
#include "platform/ui/WinUser.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace SOUI {

class SSkinObjBase;
class SWindow;
class SXmlDoc;

class SApplication {
public:
    SApplication(std::shared_ptr<SRenderFactory> renderFactory, HINSTANCE instance,
                 const std::wstring& hostClassName = L"SOUIHOST");
    ~SApplication();
    SApplication(const SApplication&) = delete;
    SApplication& operator=(const SApplication&) = delete;

    static SApplication* getSingletonPtr();
    static SApplication& getSingleton();

    // --- Object factories: a registration never replaces a tag (false then).
    bool RegisterWindowFactory(const std::wstring& tag, std::function<SWindow*()> make);
    bool RegisterSkinFactory(const std::wstring& tag, std::function<SSkinObjBase*()> make);
    template <class T>
    bool RegisterWindowClass()
    {
        return RegisterWindowFactory(T::GetClassName(), [] { return new T(); });
    }
    template <class T>
    bool RegisterSkinClass()
    {
        return RegisterSkinFactory(T::GetClassName(), [] { return new T(); });
    }
    // Null for an unknown tag.
    SWindow* CreateWindowByName(const std::wstring& tag) const;
    SSkinObjBase* CreateSkinByName(const std::wstring& tag) const;

    // --- Resources
    // Adds the provider and reads its UI definition ("UIDEF:XML_INIT" style name):
    // default font, tables, style classes and skins.
    void AddResProvider(std::shared_ptr<SResProviderFiles> provider, const std::wstring& uidef = L"uidef:xml_init");
    SResProviderFiles* GetResProvider() const { return m_provider.get(); }
    // A layout or other XML resource by "TYPE:NAME".
    bool LoadXmlDocment(SXmlDoc& doc, const std::wstring& resourceName) const;
    // "IMGX:NAME" through the resources, "file:PATH" from a file (backslashes read as
    // "/"); cached by name. Null when the picture is missing or does not decode.
    std::shared_ptr<SBitmap> LoadImage(const std::wstring& name);
    void InitXmlNamedID(const wchar_t* const names[], const int ids[], int count);
    SUiDef& GetUiDef() { return m_uiDef; }
    SSkinPool& GetSkinPool() { return m_skins; }
    // A value-table reference ("@string/NAME") becomes its value.
    std::wstring ResolveString(const std::wstring& value) const { return m_uiDef.Resolve(value); }

    // --- Components
    SRenderFactory* GetRenderFactory() const { return m_renderFactory.get(); }
    void SetTranslator(std::shared_ptr<STranslatorMgr> translator) { m_translator = std::move(translator); }
    STranslatorMgr* GetTranslator() const { return m_translator.get(); }
    // The source unchanged without a translator or a translation.
    std::wstring tr(const std::wstring& source, const std::wstring& context) const;
    void SetLogManager(std::shared_ptr<SLogManager> logManager) { m_logManager = std::move(logManager); }
    SLogManager* GetLogManager() const { return m_logManager.get(); }

    // --- Program
    HINSTANCE GetInstance() const { return m_instance; }
    const std::wstring& GetHostClassName() const { return m_hostClassName; }
    // The executable's folder.
    std::wstring GetAppDir() const;
    // Runs the platform's message loop until WM_QUIT; the main window's destruction
    // posts it.
    int Run(HWND mainWindow);
    HWND GetMainWnd() const { return m_mainWindow; }

private:
    std::shared_ptr<SRenderFactory> m_renderFactory;
    HINSTANCE m_instance = nullptr;
    std::wstring m_hostClassName;
    std::map<std::wstring, std::function<SWindow*()>> m_windowFactories;
    std::map<std::wstring, std::function<SSkinObjBase*()>> m_skinFactories;
    std::shared_ptr<SResProviderFiles> m_provider;
    SUiDef m_uiDef;
    SSkinPool m_skins;
    std::map<std::wstring, std::shared_ptr<SBitmap>> m_images;
    std::shared_ptr<STranslatorMgr> m_translator;
    std::shared_ptr<SLogManager> m_logManager;
    HWND m_mainWindow = nullptr;
};

} // namespace SOUI
