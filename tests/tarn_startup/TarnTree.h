#pragma once
// Tarn started for real on the headless backend from a temporary tree: bin/ (the
// program's folder, with the default settings file and the page templates), TARN/uires (a copy of the
// resources), a HOME of its own, and an unrelated current folder. Modal dialogs
// are answered by a script of steps, one step each time a modal loop idles.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/soui/SHostWnd.h"
#include "tarn/TarnApp.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TarnTree : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }
    // The default settings file beside the program (copied on the first load).
    void WriteDefaultSettings(const std::string& xml);
    // The settings file in the settings folder.
    std::string SettingsFile() const;
    std::string ReadSettings() const;
    void WriteSettings(const std::string& xml) const;
    int Start();
    void ShutDown();

    // A step runs with the dialog whose modal loop idles.
    using Step = std::function<void(SOUI::SHostWnd& dialog)>;
    void Script(std::vector<Step> steps);
    bool ScriptDone() const { return m_steps->empty(); }
    // Steps: the box's text is recorded and its button with this id clicked.
    Step Answer(int id);
    // Steps: the password typed into the check and Enter pressed.
    Step TypePassword(const std::wstring& password);

    // Input sent at once to a control's host (a point in its client area).
    static POINT Center(SOUI::SWindow* control);
    static void Click(SOUI::SWindow* control);
    static void Type(SOUI::SWindow* control, const std::wstring& text);
    static void Key(HWND host, UINT key);
    static void Screenshot(SOUI::SHostWnd& host, const std::string& name);

    std::filesystem::path root;
    std::filesystem::path bin;
    std::filesystem::path tarnFolder;
    std::unique_ptr<CTarnApp> app;
    // The texts of the message boxes answered so far, in order.
    std::vector<std::wstring> boxes;

private:
    std::shared_ptr<std::deque<Step>> m_steps = std::make_shared<std::deque<Step>>();
    std::filesystem::path m_previousFolder;
    std::string m_previousHome;
};

// A valid settings file with these values (texts in clear).
std::string SettingsXml(const std::string& ip, const std::string& language, const std::string& password,
                        const std::string& reserve1 = "");
