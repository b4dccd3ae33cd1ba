#pragma once
// The console on the preset zone: two receivers (one without a route), an overlay
// and a tile multiview device, a scene wall, a video wall and two wscene2 walls,
// with the server's current layouts and routes read, the chooser rebuilt and the
// panes of its first row shown.
#include "tests/settings_presets/PresetsConsole.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/settings/PresetCapture.h"
#include "lumora/settings/PresetImplDlg.h"
#include "lumora/settings/PresetWorker.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "lumora/foundation/CustomMessageBox.h"

#include <dirent.h>

class PresetJobsConsole : public PresetsConsole {
protected:
    void StartPresetZone(const char* address)
    {
        zone = PeerZone::Load(std::string(CORVANE_TEST_DATA) + "/zone_presets");
        StartConsole(address);
        CJsonDataManager* model = CJsonDataManager::GetInstance();
        CLWNetClient::GetInstance()->ParamGet("Hall");
        ASSERT_TRUE(PumpUntil([&] { return model->GetParam("MVT") == "Quad"; }, 5000));
        CLWNetClient::GetInstance()->MatrixGet();
        ASSERT_TRUE(PumpUntil([&] { return model->GetRoutedTx("Rx1") == "Enc1"; }, 5000));
        HeadlessBackend::Current()->AdvanceTime(501);
        PumpUntilIdle();
        ASSERT_EQ(Lumora()->MonitorChooser.Entries.size(), 8u);
        HeadlessBackend::Current()->AdvanceTime(500);
        PumpUntilIdle();
        ASSERT_FALSE(Lumora()->WallHost.Panels.empty());
    }
    void TearDown() override
    {
        HeadlessBackend::Current()->SetModalScript({});
        HeadlessBackend::Current()->SetMessageBoxScript(nullptr);
        PresetsConsole::TearDown();
    }

    static std::wstring Stored(int slot) { return CSettingsDocument::GetInstance()->GetPreset(QuickPresetKey(slot)); }

    // What the popup and the question showed during one press of a panel's preset button.
    struct Press {
        bool popupOpenDuringQuestion = false;
        std::vector<std::wstring> questions;
    };
    // Presses the panel's button of `slot`; the popup answers with the button `popupButton`,
    // the overwrite question with `questionButton` (1030 OK, 1038 Cancel).
    Press PressPreset(CTVWallInfoDlg* panel, int slot, UINT popupButton, UINT questionButton = 1030)
    {
        auto press = std::make_shared<Press>();
        auto popup = std::make_shared<HWND>(nullptr);
        auto click = [](HWND window, UINT id) {
            ::PostMessage(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                          reinterpret_cast<LPARAM>(GetDlgItem(window, static_cast<int>(id))));
        };
        HeadlessBackend::Current()->SetModalScript({[=](HWND window) {
                                                        CWnd* shown = CWnd::FromHandlePermanent(window);
                                                        if (dynamic_cast<CPresetImplDlg*>(shown) != nullptr) {
                                                            *popup = window;
                                                            click(window, popupButton);
                                                        } else if (auto* box =
                                                                       dynamic_cast<CCustomMessageBox*>(shown)) {
                                                            press->questions.push_back(box->MessageText);
                                                            press->popupOpenDuringQuestion = IsWindow(*popup);
                                                            click(window, questionButton);
                                                        }
                                                    },
                                                    [](HWND) { return true; }});
        const UINT id = 1079 + static_cast<UINT>(slot) - 1;
        panel->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(panel->GetDlgItem(static_cast<int>(id))->GetSafeHwnd()));
        HeadlessBackend::Current()->SetModalScript({});
        return *press;
    }

    // Threads of this process named as the preset worker names its thread.
    static int PresetThreads()
    {
        int found = 0;
        DIR* tasks = opendir("/proc/self/task");
        while (dirent* entry = readdir(tasks)) {
            std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::string name;
            if (std::getline(comm, name) && name == CPresetWorker::kThreadName)
                ++found;
        }
        closedir(tasks);
        return found;
    }
};
