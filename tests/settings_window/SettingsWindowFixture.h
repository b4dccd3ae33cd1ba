#pragma once
// The settings window of the real console, connected to the test control server
// at 127.0.0.180 with the sample zone. Tests run their steps while the modal
// window is shown; prompts and boxes are answered by ModalAnswers.
#include "SettingsTest.h"
#include "walls_startup/StartupFixture.h"

#include "lumora/settings/DlgSettingLeft.h"
#include "lumora/settings/DlgSettingNew.h"
#include "lumora/settings/DlgSettingRight.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"

class SettingsWindowTest : public StartupFixture, public WindowReads {
protected:
    static constexpr const char* kMain = "127.0.0.180";
    static constexpr const char* kPassword = "pelto";

    void SetUp() override
    {
        StartupFixture::SetUp();
        WriteSettings(kMain, zone.zoneId, zone.password);
    }
    void TearDown() override
    {
        answers.reset();
        StartupFixture::TearDown();
    }

    // The console connected, its start-up chain done.
    void StartConsole()
    {
        Start(kMain);
        InitLumora(0, 0, 1920, 1080, true, host);
        ASSERT_NE(Lumora(), nullptr);
        ASSERT_TRUE(PumpUntil([&] { return Lumora()->GetConnectState() == 1 && Lumora()->Connecting == 0; }, 5000));
        ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0; }, 5000));
        answers = std::make_unique<ModalAnswers>();
    }

    // Shows the settings window and runs `inside` while it is open; closes it by its
    // close box afterwards unless `inside` closed it.
    // Without `pumpAfter` what the closing posted stays queued for the test to read.
    void WithSettingsWindow(const std::function<void(HWND)>& inside, bool pumpAfter = true)
    {
        bool ran = false;
        answers->WhenModal([&](HWND window) {
            ran = true;
            PumpUntilIdle();
            inside(window);
            if (IsWindow(window))
                ::PostMessage(window, WM_CLOSE, 0, 0);
        });
        Lumora()->SettingsWindow.DoModal();
        if (pumpAfter)
            PumpUntilIdle();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(answers->ModalActionsUsed());
    }

    CDlgSettingLeft& Left() { return *Lumora()->SettingsWindow.LeftView(); }
    CDlgSettingRight& Right() { return *Lumora()->SettingsWindow.RightView(); }

    HTREEITEM ItemOf(int page)
    {
        CTreeCtrl& tree = Left().Tree;
        std::vector<HTREEITEM> pending{tree.GetRootItem()};
        while (!pending.empty()) {
            HTREEITEM item = pending.back();
            pending.pop_back();
            for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
                int image = 0;
                int selected = 0;
                tree.GetItemImage(item, image, selected);
                if (image == page)
                    return item;
                if (HTREEITEM child = tree.GetChildItem(item))
                    pending.push_back(child);
            }
        }
        return nullptr;
    }
    int SelectedPage()
    {
        int image = -1;
        int selected = -1;
        Left().Tree.GetItemImage(Left().Tree.GetSelectedItem(), image, selected);
        return image;
    }
    void Select(int page)
    {
        Left().Tree.SelectItem(ItemOf(page));
        PumpUntilIdle();
    }

    enum class Prompt { Correct, Wrong, Cancel };
    // Answers the next password prompt and counts it.
    void AnswerPrompt(Prompt answer)
    {
        answers->WhenModal([this, answer](HWND prompt) {
            ++prompts;
            SetDlgItemText(prompt, 1048, answer == Prompt::Wrong ? L"Pelto" : L"pelto");
            ClickItem(prompt, answer == Prompt::Cancel ? IDCANCEL : IDOK);
        });
    }

    std::filesystem::path SettingsFile() const { return root / "home" / "Documents" / "Corvane" / "Corvane.xml"; }

    std::unique_ptr<ModalAnswers> answers;
    int prompts = 0;
};
