#pragma once
// The kit on the headless backend: one application per test program, a resource
// folder written by each test (index, UI definition, layouts, language documents
// and skin pictures), the test's own window and skin tags, and input helpers.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/soui/SApplication.h"
#include "platform/soui/SHostWnd.h"
#include "platform/soui/SSkinImgFrame.h"
#include "platform/ui/UiClock.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// A window tag of the tests: records what reaches it.
class TestWnd : public SOUI::SWindow {
    SOUI_CLASS_NAME(TestWnd, SOUI::SWindow, L"testwnd")
public:
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;
    BOOL ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    std::map<std::wstring, HRESULT> results;
    std::wstring flavour;
    std::vector<UINT> messages;
    std::vector<std::pair<DWORD, DWORD>> stateChanges;
    int Count(UINT message) const;

protected:
    void OnStateChanged(DWORD before, DWORD after) override { stateChanges.emplace_back(before, after); }
};

// A skin tag of the tests, an image frame under another name.
class TestSkin : public SOUI::SSkinImgFrame {
    SOUI_CLASS_NAME(TestSkin, SOUI::SSkinImgFrame, L"testskin")
};

// A host that records the window messages and events it sees first.
class RecordingHost : public SOUI::SHostWnd {
public:
    explicit RecordingHost(const std::wstring& layout) : SHostWnd(layout) {}
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    BOOL _HandleEvent(SOUI::EventArgs* evt) override;

    std::vector<UINT> messages;
    std::vector<std::pair<int, std::wstring>> events;
    bool takeEvents = false;
    // Keys the host's message map takes before the kit.
    std::vector<UINT> keysTaken;
};

class KitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }
    // Writes a file below the resource folder.
    void Write(const std::string& relative, const std::string& text);
    // Names a resource "TYPE:NAME" in the index and writes its file.
    void Resource(const std::string& type, const std::string& name, const std::string& text);
    // Names a file already below the resource folder as "TYPE:NAME".
    void Index(const std::string& type, const std::string& name, const std::string& relative);
    // Writes the index and loads the resources (with the UI definition when given).
    void Load();
    // A picture of cells x 1 squares of `size` pixels, square i filled with colors[i]
    // and, when border > 0, framed in borderColor.
    void Picture(const std::string& relative, int size, const std::vector<uint32_t>& colors, int border = 0,
                 uint32_t borderColor = 0);
    // Shows a host made from a layout at (100, 100).
    std::unique_ptr<RecordingHost> Show(const std::string& layoutName);
    // Screen point of a control's centre, or of an offset from its top-left corner.
    static POINT Center(SOUI::SWindow* window);
    static POINT At(SOUI::SWindow* window, int x, int y);
    static void Click(POINT screen);
    static void Key(UINT key);
    // The lines the log manager wrote.
    std::vector<std::string> LogLines() const;
    // A pixel of the host window as 0xRRGGBB.
    static long Pixel(SOUI::SHostWnd& host, int x, int y);
    static void Screenshot(SOUI::SHostWnd& host, const std::string& name);

    std::string folder;
    std::string logPath;
    static SOUI::SApplication* app;

private:
    std::vector<std::pair<std::string, std::string>> m_index;
};
