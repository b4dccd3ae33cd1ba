/*
 * Sets up the per-process kit application and serves the rest of the kit from it: objects made by
 * XML tag, resources, pictures and the message loop. The constructor publishes the instance in
 * g_app, registers the host window class, whose messages go to SHostWnd::HostProcedure, and then
 * adds the stock controls. AddResProvider supplies the source that LoadXmlDocment and LoadImage
 * read from, so resource names resolve only after it has been called.
 */
#include "platform/soui/SApplication.h"

#include "platform/base/Folders.h"
#include "platform/soui/SHostWnd.h"
#include "platform/soui/SSkinImgFrame.h"
#include "platform/soui/SStockControls.h"
#include "platform/soui/SXmlDoc.h"

#include <atomic>
#include <cassert>

namespace SOUI {

namespace {

std::atomic<SApplication*> g_app{nullptr};

} // namespace

SApplication::SApplication(std::shared_ptr<SRenderFactory> renderFactory, HINSTANCE instance,
                           const std::wstring& hostClassName)
    : m_renderFactory(std::move(renderFactory)), m_instance(instance), m_hostClassName(hostClassName)
{
    assert(g_app.load() == nullptr && "one kit application per process");
    g_app = this;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = SHostWnd::HostProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = m_hostClassName.c_str();
    RegisterClassExW(&windowClass);
    SStockControls::Register(*this);
}

SApplication::~SApplication()
{
    // Emptied while g_app is still set, so code run by the clearing can still reach the
    // application; left to member destruction, it would run after g_app is null.
    m_skins.Clear();
    g_app = nullptr;
}

SApplication* SApplication::getSingletonPtr() { return g_app.load(); }

SApplication& SApplication::getSingleton()
{
    assert(g_app.load() != nullptr && "the kit application is made at start-up");
    return *g_app.load();
}

bool SApplication::RegisterWindowFactory(const std::wstring& tag, std::function<SWindow*()> make)
{
    // emplace keeps an existing entry, so the first factory for a tag stays and a duplicate
    // returns false.
    return m_windowFactories.emplace(tag, std::move(make)).second;
}

bool SApplication::RegisterSkinFactory(const std::wstring& tag, std::function<SSkinObjBase*()> make)
{
    return m_skinFactories.emplace(tag, std::move(make)).second;
}

SWindow* SApplication::CreateWindowByName(const std::wstring& tag) const
{
    const auto found = m_windowFactories.find(tag);
    return found != m_windowFactories.end() ? found->second() : nullptr;
}

SSkinObjBase* SApplication::CreateSkinByName(const std::wstring& tag) const
{
    const auto found = m_skinFactories.find(tag);
    return found != m_skinFactories.end() ? found->second() : nullptr;
}

void SApplication::AddResProvider(std::shared_ptr<SResProviderFiles> provider, const std::wstring& uidef)
{
    // The new provider replaces the previous one, and cached pictures go with it because the same
    // name may now mean another file. Pictures already handed out live on through their
    // shared_ptr.
    m_provider = std::move(provider);
    m_images.clear();
    SXmlDoc definition;
    if (!m_provider || uidef.empty() || !m_provider->LoadXml(definition, uidef))
        return;
    m_uiDef.Load(definition.root());
    m_skins.LoadSkins(definition.root().child(L"skin"));
}

bool SApplication::LoadXmlDocment(SXmlDoc& doc, const std::wstring& resourceName) const
{
    return m_provider && m_provider->LoadXml(doc, resourceName);
}

std::shared_ptr<SBitmap> SApplication::LoadImage(const std::wstring& name)
{
    // The key is the name as given, before slashes are converted: "file:a\b.png" and
    // "file:a/b.png" both load a/b.png but take two entries.
    const auto cached = m_images.find(name);
    if (cached != m_images.end())
        return cached->second;
    static const std::wstring kFile = L"file:";
    std::wstring path;
    if (name.compare(0, kFile.size(), kFile) == 0) {
        // Layouts written for Windows separate folders with backslashes.
        path = name.substr(kFile.size());
        for (wchar_t& c : path) {
            if (c == L'\\')
                c = L'/';
        }
    }
    else if (m_provider)
        path = m_provider->GetResourcePath(name);
    if (path.empty() || !m_renderFactory)
        return nullptr;
    auto image = m_renderFactory->LoadBitmap(path);
    // Only successes are cached, so a failed name is tried again on the next call.
    if (image)
        m_images[name] = image;
    return image;
}

void SApplication::InitXmlNamedID(const wchar_t* const names[], const int ids[], int count)
{
    m_uiDef.InitNamedIDs(names, ids, count);
}

std::wstring SApplication::tr(const std::wstring& source, const std::wstring& context) const
{
    return m_translator ? m_translator->tr(source, context) : source;
}

std::wstring SApplication::GetAppDir() const { return GetModuleFileFolder(); }

int SApplication::Run(HWND mainWindow)
{
    m_mainWindow = mainWindow;
    const int result = RunMessageLoop();
    // GetMainWnd gives the window only while the loop runs.
    m_mainWindow = nullptr;
    return result;
}

} // namespace SOUI
