#pragma once
// The settings pages on the headless backend with the manual UI clock: a private
// data folder for the process-wide settings document, the English texts, and a
// queue of scripted answers for the modal dialogs the pages open.
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/VantryApp.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/mfc/Afx.h"
#include "tests/platform_support/ManualTickCount.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <stdlib.h>

// Answers the modal dialogs and message boxes that the code under test opens: each
// modal dialog that starts gets the next queued action (one without an action is
// left to its own loop, which gives up after a while); each box the next answer
// (IDOK when none is queued). Installed for its lifetime.
class ModalAnswers {
public:
    ModalAnswers()
    {
        Headless().SetModalScript({[this](HWND window) { OnModalStarted(window); },
                                   [this](HWND) { return ++m_idles < 200; }});
        Headless().SetMessageBoxScript([this](const HeadlessBackend::MessageBoxRecord&) {
            if (m_boxAnswers.empty())
                return IDOK;
            const int answer = m_boxAnswers.front();
            m_boxAnswers.pop_front();
            return answer;
        });
        m_boxesBefore = Headless().MessageBoxes().size();
    }
    ~ModalAnswers()
    {
        Headless().SetModalScript({});
        Headless().SetMessageBoxScript(nullptr);
    }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }

    void WhenModal(std::function<void(HWND)> action) { m_modalActions.push_back(std::move(action)); }
    void AnswerBoxes(std::initializer_list<int> answers) { m_boxAnswers.insert(m_boxAnswers.end(), answers); }
    bool ModalActionsUsed() const { return m_modalActions.empty(); }
    // The boxes shown since this was installed.
    std::vector<HeadlessBackend::MessageBoxRecord> Boxes() const
    {
        std::vector<HeadlessBackend::MessageBoxRecord> all = Headless().MessageBoxes();
        return {all.begin() + static_cast<std::ptrdiff_t>(m_boxesBefore), all.end()};
    }

private:
    void OnModalStarted(HWND window)
    {
        m_idles = 0;
        if (m_modalActions.empty())
            return;
        std::function<void(HWND)> action = std::move(m_modalActions.front());
        m_modalActions.pop_front();
        action(window);
    }

    std::deque<std::function<void(HWND)>> m_modalActions;
    std::deque<int> m_boxAnswers;
    size_t m_boxesBefore = 0;
    int m_idles = 0;
};

// Small reads and real input on windows.
struct WindowReads {
    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }
    static POINT Centre(HWND window)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // A real click on a control of a window.
    static void ClickItem(HWND window, int id)
    {
        Headless().Click(Centre(GetDlgItem(window, id)));
        PumpUntilIdle();
    }
    static std::wstring Text(const wchar_t* key) { return CLanguageTable::GetInstance()->Translate(key); }
    static std::wstring ItemText(HWND window, int id)
    {
        HWND item = GetDlgItem(window, id);
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowText(item, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    static bool Visible(HWND window, int id) { return IsWindowVisible(GetDlgItem(window, id)) != FALSE; }
    // A screen point on the name column of a list row.
    static POINT RowPoint(const CListCtrl& list, int row)
    {
        CRect rect;
        list.GetItemRect(row, &rect, LVIR_BOUNDS);
        POINT point{rect.left + 150, (rect.top + rect.bottom) / 2};
        ClientToScreen(list, &point);
        return point;
    }
    static void DoubleClickRow(const CListCtrl& list, int row)
    {
        const POINT point = RowPoint(list, row);
        Headless().Click(point);
        Headless().Click(point);
        PumpUntilIdle();
    }
    static void RightClickRow(const CListCtrl& list, int row)
    {
        const POINT point = RowPoint(list, row);
        Headless().MouseDown(point, true);
        Headless().MouseUp(point, true);
        PumpUntilIdle();
    }
    static void SelectRow(CListCtrl& list, int row)
    {
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    static std::vector<std::wstring> Column(const CListCtrl& list, int column)
    {
        std::vector<std::wstring> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }
    static std::vector<bool> Ticks(const CListCtrl& list)
    {
        std::vector<bool> ticks;
        for (int row = 0; row < list.GetItemCount(); ++row)
            ticks.push_back(list.GetCheck(row) != FALSE);
        return ticks;
    }
    static RECT PlaceIn(HWND parent, HWND child)
    {
        RECT rect{};
        GetWindowRect(child, &rect);
        POINT corner{rect.left, rect.top};
        ScreenToClient(parent, &corner);
        return RECT{corner.x, corner.y, corner.x + rect.right - rect.left, corner.y + rect.bottom - rect.top};
    }
    static void SaveShot(HWND window, const std::string& name)
    {
        const std::filesystem::path folder = std::filesystem::path(CORVANE_SCREENSHOT_DIR) / "settings";
        std::filesystem::create_directories(folder);
        PumpUntilIdle();
        EXPECT_TRUE(Headless().SaveWindowPng(window, (folder / name).string())) << name;
    }
    // The text of a key of the `AdvCfg` whose DevIp is `address` in a settings file.
    static std::string NodeKey(const std::filesystem::path& file, const std::string& address, const char* key)
    {
        TiXmlDocument xml;
        if (!xml.LoadFile(file.string()))
            return "<unreadable>";
        for (TiXmlElement* config = xml.RootElement()->FirstChildElement("AdvCfg"); config != nullptr;
             config = config->NextSiblingElement("AdvCfg")) {
            const char* devIp = config->Attribute("DevIp");
            if (devIp == nullptr || address != devIp)
                continue;
            const TiXmlElement* element = config->FirstChildElement(key);
            return element == nullptr ? "<missing>" : element->GetText() != nullptr ? element->GetText() : "";
        }
        return "<no node>";
    }
    static std::string Bytes(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// The pages alone: a private data folder for the process-wide settings document
// and the English texts.
class SettingsTest : public ::testing::Test, public WindowReads {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-settings-window-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        // After a console case of this program the clock may already be manual.
        ServeTickCountFromManualClock();
        answers = std::make_unique<ModalAnswers>();
        theApp.ScaleX = 1.0f;
        theApp.ScaleY = 1.0f;
        theApp.DpiZoom = 1.0f;
        theApp.AutoSwitch = 0;
        theApp.ExcludedTX.clear();
        theApp.ExcludedGroups.clear();
        theApp.ExcludedUngroupedTX.clear();
        CLanguageTable::GetInstance()->Load(std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Language/", 1);
    }
    void TearDown() override
    {
        answers.reset();
        PumpUntilIdle();
        CSettingsDocument::ReleaseInstance();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::wstring DataFolder() const { return (m_root / "data").wstring() + L"/"; }
    std::filesystem::path SettingsPath() const { return m_root / "data" / "Corvane.xml"; }

    // The process-wide document over a file holding `local` inside <Local>.
    void LoadSettings(const std::string& local)
    {
        std::filesystem::create_directories(m_root / "data");
        std::ofstream(SettingsPath(), std::ios::binary) << "<Local>" << local << "</Local>";
        CSettingsDocument::GetInstance()->Load(DataFolder());
    }
    std::string FileBytes() const { return Bytes(SettingsPath()); }
    std::string NodeKey(const std::string& address, const char* key) const
    {
        return WindowReads::NodeKey(SettingsPath(), address, key);
    }
    void WhenModal(std::function<void(HWND)> action) { answers->WhenModal(std::move(action)); }
    void AnswerBoxes(std::initializer_list<int> list) { answers->AnswerBoxes(list); }
    std::vector<HeadlessBackend::MessageBoxRecord> Boxes() const { return answers->Boxes(); }

    std::filesystem::path m_root;
    std::unique_ptr<ModalAnswers> answers;
};

// A visible pop-up that holds a page as its child.
class PageHost : public CFrameWnd {
public:
    PageHost()
    {
        Create(AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, IDC_ARROW), L"Page", WS_POPUP | WS_VISIBLE,
               CRect(100, 100, 600, 700));
    }
    ~PageHost() override
    {
        if (GetSafeHwnd() != nullptr)
            DestroyWindow();
    }
};
