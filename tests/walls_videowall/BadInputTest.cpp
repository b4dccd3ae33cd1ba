// Outside input that must not reach the wire or the stored layout: names holding a
// line break, a language text that looks like a format, and a layout list replaced
// by the receive thread while a window is being dragged.
#include "VideoWallSupport.h"

#include "lumora/foundation/LanguageTable.h"
#include "platform/base/Sync.h"
#include "tests/platform_support/PumpUntil.h"

#include <filesystem>
#include <fstream>

// Each block checks a different way in for a line break. For the two drops, a result of 0 is not
// enough: the pane must stay empty and the model must keep its single window.
TEST_F(VideoWallTest, NamesHoldingALineBreakSendAndStoreNothing)
{
    {
        SCOPED_TRACE("a vscene window for an alias with a line break");
        MakePane(e_DevKind_VScene, "Stage-Show");
        tile.DisplayName = "Camera\r\nA";
        CVideoDlg* window = Ghost();
        EXPECT_EQ(Drop(window, CRect(250, 20, 350, 120), 1), 0);
        EXPECT_TRUE(pane->Windows.empty());
        // The model is also changed by the receive thread, so the lock is held while the record is
        // read.
        CriticalSectionLock lock(Model().VSceneLock);
        EXPECT_EQ(Model().FindVSceneByName("Stage-Show")->screens[0]->windows.size(), 1u);
    }
    {
        SCOPED_TRACE("a wscene2 window for an encoder with a line break");
        MakePane(e_DevKind_WScene2, "Gallery-Grid");
        // The break is now in TrueName and is a lone \n, so a check that looked only for \r\n
        // would let it through.
        tile.TrueName = "Enc\nA";
        EXPECT_EQ(Drop(Ghost(), CRect(250, 20, 350, 120), 1), 0);
        EXPECT_TRUE(pane->Windows.empty());
        CriticalSectionLock lock(Model().FSceneLock);
        EXPECT_EQ(Model().FindFScene("Gallery-Grid")->windows.size(), 1u);
    }
    {
        SCOPED_TRACE("clearing a window whose name holds a line break");
        MakePane(e_DevKind_VScene, "Stage-Show");
        // This window is built directly instead of dropped, and the text after its line break
        // would read as a command line of its own if it were sent.
        CVideoDlg window("", "Main", "WinA\r\nvscene active x", 0);
        EXPECT_EQ(pane->ClearSources(&window), 0);
    }
    EXPECT_EQ(TakeLines(), std::vector<std::string>{});
}

TEST_F(VideoWallTest, ARefusalTextThatLooksLikeAFormatIsShownAsIs)
{
    // The process id keeps test programs running side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvane_videowall_texts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(folder / "Language_ENG.ini")
        << "[NOTIFY]\nNOTIFY=Notice\nNOTIFY_MULTI_SCREEN_DEVICE_DISPLAY_MORE=%s%n%d\n";
    CLanguageTable::ReleaseInstance();
    CLanguageTable::GetInstance()->Load(folder.wstring() + L"/", 1);
    AnswerBoxes();
    MakePane(e_DevKind_VScene, "Stage-Show");
    EXPECT_EQ(Drop(Ghost(), CRect(260, 200, 340, 250), 1), 0);
    ASSERT_EQ(boxes.size(), 1u);
    // Only %d is replaced, by 2. The %s and %n must survive as plain characters; a printf-style
    // call would take them as requests for arguments that were not passed.
    EXPECT_EQ(boxes[0].text, L"%s%n2");
    // The table is shared by the process, so it is released again to keep this text out of later
    // cases.
    CLanguageTable::ReleaseInstance();
    std::filesystem::remove_all(folder);
}

TEST_F(VideoWallTest, AListReplacedDuringADragLeavesPaneAndModelConsistent)
{
    MakePane(e_DevKind_VScene, "Stage-Show");
    CVideoDlg* window = Ghost();
    ASSERT_EQ(Drop(window, CRect(250, 20, 350, 120), 1), 1);
    const std::string name = window->WindowName;
    // Holding the old record keeps it alive after the replacement. Its address then cannot be
    // reused, which makes the pointer comparison below a sure sign of a new list.
    const CJsonDataManager::VScenePtr before = Model().FindVSceneByName("Stage-Show");
    // The press lands in the middle of the dropped window, and the button stays down until the new
    // list has arrived, so the release meets a model that changed in mid-drag.
    Headless().MouseDown(ToScreen(POINT{300, 70}));
    Headless().MouseMove(ToScreen(POINT{303, 70}));
    Headless().MouseMove(ToScreen(POINT{320, 80}));
    PumpUntilIdle();
    // The control server sends the wall list again: the receive thread replaces it.
    std::ifstream file(CORVANE_TEST_DATA "/zone_walls/vscenes.json", std::ios::binary);
    const std::string list((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    peer.SendReply("vscene json string:\r\n" + list);
    ASSERT_TRUE(PumpUntil([&] { return Model().FindVSceneByName("Stage-Show") != before; }))
        << "the list was replaced";
    Headless().MouseUp(ToScreen(POINT{320, 80}));
    PumpUntilIdle();
    // The new list does not hold the window: the pane sends nothing for it and keeps it.
    TakeLines();
    CRect stored;
    EXPECT_FALSE(pane->GetStoredWindowRect("Main", name, stored));
    EXPECT_EQ(pane->GetScreenCells().size(), 4u + 3u + 3u);
    ASSERT_EQ(pane->WindowRectMap.size(), 3u);
    EXPECT_EQ(pane->WindowRectMap[0].Names.WindowName, "WinA");
    CriticalSectionLock lock(Model().VSceneLock);
    // The old screen had one window, and the drop made it two.
    EXPECT_EQ(before->screens[0]->windows.size(), 2u) << "the old record, still held, kept the new window";
}
