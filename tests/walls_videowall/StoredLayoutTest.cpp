// The stored layout follows the pane's commands and other consoles' notifications:
// each update changes exactly the named entry and answers 0 for unknown names; an
// open creates one hidden window for the tile to place. Scene activation sends one
// "scene connect" line.
#include "VideoWallSupport.h"

#include "lumora/foundation/VsceneWindowReply.h"
#include "lumora/foundation/WsceneWindowReply.h"
#include "platform/base/Sync.h"

namespace {

// Fills the fields that both reply types share. The vscene type also has Layout and Screen, which
// VReply sets afterwards.
template <class Reply>
Reply MakeReply(const char* wall, const char* window, int x, int y, int w, int h, const char* source)
{
    Reply reply;
    reply.Wall = wall;
    reply.Window = window;
    reply.X = x;
    reply.Y = y;
    reply.Width = w;
    reply.Height = h;
    reply.Source = source;
    return reply;
}

// The wall "Stage" and layout "Show" together address the stored entry that the tests look up as
// "Stage-Show". Geometry defaults to -1 for updates that only name a window or carry a new source.
VsceneWindowReply VReply(const char* screen, const char* window, int x = -1, int y = -1, int w = -1, int h = -1,
                         const char* source = "")
{
    auto reply = MakeReply<VsceneWindowReply>("Stage", window, x, y, w, h, source);
    reply.Layout = "Show";
    reply.Screen = screen;
    return reply;
}

// A wscene2 reply has no layout or screen, so the wall field holds the whole key.
WsceneWindowReply WReply(const char* window, int x = -1, int y = -1, int w = -1, int h = -1, const char* source = "")
{
    return MakeReply<WsceneWindowReply>("Gallery-Grid", window, x, y, w, h, source);
}

// Every stored vscene window as "screen/window tx hstart vstart hsize vsize layer".
std::vector<std::string> VsceneLayout(const char* key)
{
    CJsonDataManager& model = *CJsonDataManager::GetInstance();
    // The lock is held for the whole walk over screens and windows. The strings are built from the
    // model, so the returned snapshot can be compared after the lock is released. The key must
    // name a stored wall, because the lookup result is dereferenced directly.
    CriticalSectionLock lock(model.VSceneLock);
    std::vector<std::string> out;
    // Each screen adds a line of its own before its windows, so a screen whose last window was
    // closed still shows up in the result.
    for (const auto& screen : model.FindVSceneByName(key)->screens) {
        out.push_back(screen->name + " tx " + screen->tx);
        for (const auto& w : screen->windows)
            out.push_back(screen->name + "/" + w->name + " " + w->tx + " " + std::to_string(w->hstart) + " " +
                          std::to_string(w->vstart) + " " + std::to_string(w->hsize) + " " +
                          std::to_string(w->vsize) + " " + std::to_string(w->layerseq));
    }
    return out;
}

// One line per window as "window tx hstart vstart hsize vsize layer", read under FSceneLock. There
// is no screen level here, and the id must exist.
std::vector<std::string> Wscene2Layout(const char* id)
{
    CJsonDataManager& model = *CJsonDataManager::GetInstance();
    CriticalSectionLock lock(model.FSceneLock);
    std::vector<std::string> out;
    for (const auto& w : model.FindFScene(id)->windows)
        out.push_back(w->name + " " + w->tx + " " + std::to_string(w->hstart) + " " + std::to_string(w->vstart) + " " +
                      std::to_string(w->hsize) + " " + std::to_string(w->vsize) + " " + std::to_string(w->layerseq));
    return out;
}

} // namespace

TEST_F(VideoWallTest, VsceneUpdatesChangeExactlyTheNamedEntry)
{
    MakePane(e_DevKind_VScene, "Stage-Show");
    pane->GetScreenCells();
    const std::vector<std::string> before = VsceneLayout("Stage-Show");
    // A marker value: a refused adjust must leave the output string as it was, which is checked at
    // the end of the block.
    std::string source = "unchanged";
    {
        SCOPED_TRACE("unknown names change nothing");
        auto unknownScreen = VReply("Nope", "AuxA", 1, 2, 3, 4, "EncB");
        auto unknownWindow = VReply("Aux", "Nope", 1, 2, 3, 4, "EncB");
        EXPECT_EQ(pane->ApplyVsceneWindowAdjust(&unknownScreen, source), 0);
        EXPECT_EQ(pane->ApplyVsceneWindowAdjust(&unknownWindow, source), 0);
        EXPECT_EQ(pane->ApplyVsceneWindowChangeTx(&unknownWindow), 0);
        EXPECT_EQ(pane->ApplyVsceneWindowClose(&unknownWindow), 0);
        EXPECT_EQ(pane->ApplyVsceneScreenChangeTx("Nope", "EncB"), 0);
        EXPECT_EQ(pane->ApplyVsceneWindowAdjust(nullptr, source), 0);
        EXPECT_EQ(pane->OnVsceneWindowOpened(nullptr), 0);
        EXPECT_EQ(VsceneLayout("Stage-Show"), before);
        EXPECT_EQ(source, "unchanged");
    }
    // The reply carries no source of its own. The adjust hands back the one stored for AuxB, so
    // the caller learns which encoder the moved window shows.
    auto adjust = VReply("Aux", "AuxB", 10, 20, 30, 40);
    EXPECT_EQ(pane->ApplyVsceneWindowAdjust(&adjust, source), 1);
    EXPECT_EQ(source, "EncB");
    // The -1 geometry must not reach the model: AuxA keeps 0 0 960 1080 below and only its source
    // changes.
    auto changeTx = VReply("Aux", "AuxA", -1, -1, -1, -1, "EncB");
    EXPECT_EQ(pane->ApplyVsceneWindowChangeTx(&changeTx), 1);
    EXPECT_EQ(pane->ApplyVsceneScreenChangeTx("RX_Low", "EncA"), 1);
    auto close = VReply("Main", "WinA");
    EXPECT_EQ(pane->ApplyVsceneWindowClose(&close), 1);
    EXPECT_EQ(VsceneLayout("Stage-Show"),
              (std::vector<std::string>{"Main tx EncA", "RX_Low tx EncA", "Aux tx EncB",
                                        "Aux/AuxA EncB 0 0 960 1080 1", "Aux/AuxB EncB 10 20 30 40 2"}));
    // The pane's rectangles follow the stored layout: with WinA gone only AuxA and AuxB remain,
    // and AuxA moves to the front.
    ASSERT_EQ(pane->WindowRectMap.size(), 2u);
    EXPECT_EQ(pane->WindowRectMap[0].Names.WindowName, "AuxA");

    auto opened = VReply("Main", "Other", 100, 200, 300, 400, "EncA");
    EXPECT_EQ(pane->OnVsceneWindowOpened(&opened), 1);
    EXPECT_EQ(pane->OnVsceneWindowOpened(&opened), 1) << "already stored: nothing added";
    // Index 0 is Main's own line, so the new window is at 1. It gets layer 1 because closing WinA
    // left Main empty.
    EXPECT_EQ(VsceneLayout("Stage-Show").at(1), "Main/Other EncA 100 200 300 400 1");
    EXPECT_EQ(VsceneLayout("Stage-Show").size(), 6u);
    ASSERT_EQ(pane->Windows.size(), 1u);
    CVideoDlg* window = pane->Windows[0];
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_EQ(window->ScreenName, "Main");
    EXPECT_EQ(window->WindowName, "Other");
    EXPECT_EQ(window->Kind, 0);

    // The tile's mirror step places it at its stored place.
    EXPECT_EQ(Drop(window, CRect(0, 0, 10, 10), 0, 1), 1);
    CRect placed;
    window->GetWindowRect(&placed);
    pane->ScreenToClient(&placed);
    // 1920 stored units span 200 pane pixels and 1080 span 150, with fractions cut off. Left is
    // 100 * 200 / 1920 = 10 and top 200 * 150 / 1080 = 27. Right and bottom scale the far edges
    // 400 and 600 to 41 and 83; scaling the height alone would give 55 and a bottom of 82.
    EXPECT_EQ(placed, CRect(10, 27, 41, 83));
    EXPECT_TRUE(window->IsWindowVisible());
    // Neither the model updates nor the mirrored placement may send a command, or consoles would
    // echo each other's changes.
    EXPECT_EQ(TakeLines(), std::vector<std::string>{});
}

TEST_F(VideoWallTest, Wscene2UpdatesChangeExactlyTheNamedEntry)
{
    MakePane(e_DevKind_WScene2, "Gallery-Grid");
    std::string source;
    auto unknown = WReply("Nope", 1, 1, 1, 1);
    EXPECT_EQ(pane->ApplyWscene2WindowAdjust(&unknown, source), 0);
    EXPECT_EQ(pane->ApplyWscene2WindowClose("Nope"), 0);
    EXPECT_EQ(pane->ApplyWscene2WindowClose(""), 0);
    EXPECT_EQ(pane->OnWscene2WindowOpened(nullptr), 0);
    auto opened = WReply("G2", 1, 1, 1, 1, "EncB");
    EXPECT_EQ(pane->OnWscene2WindowOpened(&opened), 1);
    EXPECT_EQ(pane->OnWscene2WindowOpened(&opened), 1);
    ASSERT_EQ(pane->Windows.size(), 1u);
    // Windows opened on a wscene2 wall get kind 7, where the vscene wall's get 0.
    EXPECT_EQ(pane->Windows[0]->Kind, 7);
    EXPECT_EQ(pane->Windows[0]->WindowName, "G2");
    EXPECT_FALSE(pane->Windows[0]->IsWindowVisible());
    auto adjust = WReply("G1", 0, 1, 2, 1);
    EXPECT_EQ(pane->ApplyWscene2WindowAdjust(&adjust, source), 1);
    EXPECT_EQ(source, "EncA");
    EXPECT_EQ(Wscene2Layout("Gallery-Grid"), (std::vector<std::string>{"G1 EncA 0 1 2 1 1", "G2 EncB 1 1 1 1 2"}));
    EXPECT_EQ(pane->ApplyWscene2WindowClose("G1"), 1);
    // Closing G1 does not renumber the rest: G2 keeps layer 2.
    EXPECT_EQ(Wscene2Layout("Gallery-Grid"), (std::vector<std::string>{"G2 EncB 1 1 1 1 2"}));
    // Another kind of wall leaves the record alone.
    pane->WallKind = e_DevKind_VScene;
    // G2 is still stored, so the 0 comes from the wall kind and not from an unknown name.
    EXPECT_EQ(pane->ApplyWscene2WindowClose("G2"), 0);
}

TEST_F(VideoWallTest, SceneActivationSendsOneSceneConnectLine)
{
    const struct {
        const char* name;
        const char* scene;
        std::map<std::string, std::string> names; // empty: the pane's own
        const char* encoder;
        const char* line;
    } cases[] = {
        {"one named cell, one stored source", "Lobby-Grid", {{"0_1", "R2"}}, "EncA",
         "scene connect Lobby-Grid null EncA null EncB;"},
        {"an empty encoder", "Lobby-Grid", {{"0_1", "R2"}}, "", "scene connect Lobby-Grid null null null EncB;"},
        {"no areas: the whole map", "Lobby-Plain", {}, "EncB", "scene connect Lobby-Plain EncB EncB EncB EncB;"},
        {"uniform one-column areas: the whole map", "Lobby-Columns", {}, "EncA",
         "scene connect Lobby-Columns EncA EncA EncA EncA EncA null;"},
        {"the largest area", "Lobby-Wide", {}, "EncA", "scene connect Lobby-Wide null EncA EncA null EncA EncA;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakePane(e_DevKind_Scene, c.scene);
        // Drops whatever was sent before, so that the check below sees only the activation's line.
        TakeLines();
        const std::map<std::string, std::string> names = c.names.empty() ? pane->BuildScreenNames() : c.names;
        pane->ActivateScene(names, c.encoder);
        EXPECT_EQ(TakeLines(), std::vector<std::string>{c.line});
    }
    MakePane(e_DevKind_Scene, "Lobby-Wide");
    // Keys are row_column from zero, and the line lists cells row by row. On this three-column
    // wall 0_1, 0_2, 1_1 and 1_2 are positions 2, 3, 5 and 6, the ones that got EncA above. Cells
    // named "null" belong to the area too.
    EXPECT_EQ(pane->BuildScreenNames(),
              (std::map<std::string, std::string>{{"0_1", "R2"}, {"0_2", "null"}, {"1_1", "R4"}, {"1_2", "null"}}));
    EXPECT_EQ(pane->HitTestScreen(), "") << "no window";
    CVideoDlg* window = Ghost();
    ASSERT_EQ(Drop(window, CRect(300, 100, 380, 200), 1), 1);
    // The answer is an encoder name, not a cell key or receiver name.
    EXPECT_EQ(pane->HitTestScreen(), "EncA");
    // For an unknown wall even a filled name map must send nothing.
    MakePane(e_DevKind_Scene, "No-Such");
    EXPECT_TRUE(pane->BuildScreenNames().empty());
    pane->ActivateScene({{"0_0", "R1"}}, "EncA");
    EXPECT_EQ(TakeLines(), std::vector<std::string>{});
}
