/*
 * Builds the surroundings in which the kit tests run and gives them their input and their view of
 * the results. Each suite shares one application, while each test gets a temporary folder and a
 * log of its own. Files are written below that folder and their names gathered in m_index, Load
 * turns those into an index and hands the folder to the application, and Show creates a host from
 * one of the layouts, so a test works in that order. Clicks and keys pump until idle before they
 * return, so their effects can be checked at once.
 */
#include "platform_soui/KitTest.h"

#include "platform/base/CodePage.h"
#include "platform/soui/SImgDecoderFactory.h"
#include "platform/soui/SLogManager.h"
#include "platform/soui/SRenderFactory.h"

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

SOUI::SApplication* KitTest::app = nullptr;

HRESULT TestWnd::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    if (name == L"flavour") {
        flavour = value;
        // results keeps the latest answer for each attribute name, whether it is handled here or
        // by the base class; setting one again overwrites it.
        return results[name] = AfterAttribute(name, value, loading, Taken(loading));
    }
    return results[name] = SWindow::SetAttribute(name, value, loading);
}

BOOL TestWnd::ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Recorded before the base class acts, so messages it sends in turn are listed after the one
    // that caused them.
    messages.push_back(message);
    return SWindow::ProcessSwndMessage(message, wParam, lParam, result);
}

int TestWnd::Count(UINT message) const
{
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

BOOL RecordingHost::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId)
{
    messages.push_back(message);
    // Just the key-down is claimed; the matching key-up goes on to the kit.
    if (message == WM_KEYDOWN &&
        std::find(keysTaken.begin(), keysTaken.end(), static_cast<UINT>(wParam)) != keysTaken.end()) {
        result = 0;
        return TRUE;
    }
    return FALSE;
}

BOOL RecordingHost::_HandleEvent(SOUI::EventArgs* evt)
{
    events.emplace_back(evt->GetID(), evt->nameFrom);
    return takeEvents;
}

void KitTest::SetUpTestSuite()
{
    UiClock::Instance().SetManual(true, true);
    auto render = SOUI::SComponent::CreateAs<SOUI::SRenderFactory>(L"render-skia.dll");
    // The render factory gets its image decoder before the application is built on it.
    render->SetImgDecoderFactory(SOUI::SComponent::CreateAs<SOUI::SImgDecoderFactory>(L"imgdecoder-gdip.dll"));
    app = new SOUI::SApplication(render, nullptr, L"SOUIHOST");
    // The tags have to be registered before a test loads a layout or skin that uses them.
    app->RegisterWindowClass<TestWnd>();
    app->RegisterSkinClass<TestSkin>();
}

void KitTest::TearDownTestSuite()
{
    delete app;
    app = nullptr;
}

void KitTest::SetUp()
{
    char pattern[] = "/tmp/corvane-soui-XXXXXX";
    // mkdtemp replaces the X characters in place, which is why pattern is a writable array, and
    // creates a folder with a new name for each test.
    folder = ::mkdtemp(pattern);
    logPath = folder + "/kit.log";
    auto log = SOUI::SComponent::CreateAs<SOUI::SLogManager>(L"log4z");
    log->SetLoggerName(L"soui");
    log->SetLogFile(Utf8BytesToWide(logPath));
    log->Start();
    app->SetLogManager(log);
    // The application outlives the single test, so a translator or modal script left by an earlier
    // one is cleared here.
    app->SetTranslator(nullptr);
    Headless().SetModalScript({});
}

void KitTest::TearDown()
{
    // The script goes first, because its callbacks may refer to local variables of the finished
    // test. The log manager is then detached before the folder holding its file is removed.
    Headless().SetModalScript({});
    PumpUntilIdle();
    app->SetLogManager(nullptr);
    std::filesystem::remove_all(folder);
}

void KitTest::Write(const std::string& relative, const std::string& text)
{
    const std::filesystem::path path = std::filesystem::path(folder) / "uires" / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete when
    // Write returns.
    std::ofstream(path, std::ios::binary) << text;
}

void KitTest::Resource(const std::string& type, const std::string& name, const std::string& text)
{
    // LAYOUT and BUTTONS give the file layout_buttons.xml, while the index keeps the key
    // LAYOUT:BUTTONS in its original case.
    std::string file = type + "_" + name + ".xml";
    for (char& c : file)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // tolower is undefined for negative values, hence the cast to unsigned char in the loop above.
    Write("xml/" + file, text);
    m_index.emplace_back(type + ":" + name, "xml/" + file);
}

void KitTest::Index(const std::string& type, const std::string& name, const std::string& relative)
{
    m_index.emplace_back(type + ":" + name, relative);
}

void KitTest::Load()
{
    std::map<std::string, std::string> byType;
    for (const auto& [key, path] : m_index) {
        // The first colon divides type from name, so a type must not contain one. Both parts and
        // the path enter the XML unescaped and must be free of its special characters.
        const size_t colon = key.find(':');
        byType[key.substr(0, colon)] += "<file name=\"" + key.substr(colon + 1) + "\" path=\"" + path + "\"/>";
    }
    std::string index = "<resource>";
    for (const auto& [type, files] : byType)
        index += "<" + type + ">" + files + "</" + type + ">";
    Write("uires.idx", index + "</resource>");
    auto provider = std::make_shared<SOUI::SResProviderFiles>();
    ASSERT_TRUE(provider->Init(Utf8BytesToWide(folder + "/uires")));
    // Skins from an earlier test's resources are dropped before the new provider is added.
    app->GetSkinPool().Clear();
    app->AddResProvider(provider, L"UIDEF:XML_INIT");
}

void KitTest::Picture(const std::string& relative, int size, const std::vector<uint32_t>& colors, int border,
                      uint32_t borderColor)
{
    const std::filesystem::path path = std::filesystem::path(folder) / "uires" / relative;
    std::filesystem::create_directories(path.parent_path());
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, size * static_cast<int>(colors.size()), size);
    cairo_t* cr = cairo_create(surface);
    const auto fill = [cr](uint32_t color, double x, double y, double w, double h) {
        // Each channel is scaled to the range 0 to 1, so 0xFF8000 becomes 1.0, about 0.5 and 0.
        cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                             (color & 0xFF) / 255.0);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    };
    for (size_t i = 0; i < colors.size(); ++i) {
        const double left = static_cast<double>(i) * size;
        // The frame is a full square with a smaller one painted over it: size 16 and border 2
        // leave 12 by 12 pixels of the cell's colour. With border 0 both fills cover the same area
        // in the same colour.
        fill(border > 0 ? borderColor : colors[i], left, 0, size, size);
        fill(colors[i], left + border, border, size - 2 * border, size - 2 * border);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

std::unique_ptr<RecordingHost> KitTest::Show(const std::string& layoutName)
{
    auto host = std::make_unique<RecordingHost>(Utf8BytesToWide(layoutName));
    if (host->Create(nullptr, WS_POPUP | WS_CLIPCHILDREN, 0, 100, 100) == nullptr)
        return nullptr;
    host->ShowWindow(SW_SHOW);
    // Injected keys need a window with the focus, and the pump lets pending work finish before a
    // test reads positions or pixels.
    SetActiveWindow(host->m_hWnd);
    SetFocus(host->m_hWnd);
    PumpUntilIdle();
    return host;
}

POINT KitTest::At(SOUI::SWindow* window, int x, int y)
{
    RECT host{};
    GetWindowRect(window->GetHostHwnd(), &host);
    const RECT rect = window->GetWindowRect();
    // The control's rectangle is relative to its host, so the host's screen position is added.
    // With the host at (100, 100) and a control at 10,150,90,180, Center passes the offset (40,
    // 15) and gets (150, 265).
    return POINT{host.left + rect.left + x, host.top + rect.top + y};
}

POINT KitTest::Center(SOUI::SWindow* window)
{
    const RECT rect = window->GetWindowRect();
    return At(window, (rect.right - rect.left) / 2, (rect.bottom - rect.top) / 2);
}

void KitTest::Click(POINT screen)
{
    Headless().MouseMove(screen);
    Headless().Click(screen);
    PumpUntilIdle();
}

void KitTest::Key(UINT key)
{
    Headless().KeyDown(key);
    Headless().KeyUp(key);
    PumpUntilIdle();
}

std::vector<std::string> KitTest::LogLines() const
{
    // The file is opened anew on each call, so the result holds what has reached it by then.
    std::ifstream file(logPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

long KitTest::Pixel(SOUI::SHostWnd& host, int x, int y) { return Headless().PixelAt(host.m_hWnd, x, y); }

void KitTest::Screenshot(SOUI::SHostWnd& host, const std::string& name)
{
    Headless().SaveWindowPng(host.m_hWnd, std::string(CORVANE_SCREENSHOT_DIR) + "/" + name);
}
