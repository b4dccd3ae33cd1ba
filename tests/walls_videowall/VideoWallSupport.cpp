/*
 * Gives each video-wall test a host window, a loaded data model and a client linked to a local
 * peer, then takes them down in dependency order. A test makes a pane with MakePane, drops a Ghost
 * on it through Drop, and reads the commands that reached the peer with TakeLines. The model, the
 * client and theApp are shared by the whole process, so TearDown clears or releases what would
 * otherwise leak into the next test.
 */
#include "VideoWallSupport.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/CustomMessageBox.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/VantryApp.h"
#include "platform/base/Sync.h"
#include "platform/ui/UiClock.h"
#include "tests/peer/ClientToPeer.h"
#include "tests/peer/PeerZone.h"

#include <fstream>
#include <sstream>

namespace {

const wchar_t kHostClass[] = L"VideoWallTestHost";
const std::string kZoneFolder = CORVANE_TEST_DATA "/zone_walls";

std::string ReadZoneFile(const char* name)
{
    // A file that can't be opened yields an empty string, with no error raised here.
    std::ifstream file(kZoneFolder + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

void LoadWallZone()
{
    CJsonDataManager& model = *CJsonDataManager::GetInstance();
    model.ClearAll();
    model.SetDeviceJson(ReadZoneFile("devices.json").c_str());
    model.SetSceneJson(ReadZoneFile("scenes.json").c_str());
    model.SetVSceneJson(ReadZoneFile("vscenes.json").c_str());
    model.SetFSceneJson(ReadZoneFile("wscene2.json").c_str());
}

WallHost::WallHost()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = kHostClass;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // From the second host on, the class name is already registered, so this call fails and
    // CreateEx uses the existing class.
    RegisterClassExW(&windowClass);
    // A popup without frame or caption has its client area start exactly at kHostOrigin, which
    // ToScreen relies on.
    CreateEx(0, kHostClass, L"host", WS_POPUP | WS_VISIBLE, kHostOrigin.x, kHostOrigin.y, 1500, 900, nullptr, nullptr);
}

WallHost::~WallHost() { DestroyWindow(); }

void VideoWallTest::SetUp()
{
    UiClock::Instance().SetManual(true, true);
    theApp.ScaleX = 1.0f;
    theApp.ScaleY = 1.0f;
    theApp.DpiZoom = 1.0f;
    theApp.OperateTxIntervalTime = 500;
    theApp.SkinFolder = std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Skin/";
    CLanguageTable::GetInstance()->Load(std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Language/", 1);
    host = std::make_unique<WallHost>();
    theApp.m_pMainWnd = host.get();
    LoadWallZone();
    tile.TrueName = "EncA";
    tile.DisplayName = "Camera A";

    peer.SetRules(PeerZone::Load(kZoneFolder).rules);
    // A failed ASSERT ends SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(ConnectClientToPeer(L"127.0.0.130"), 1);
    ASSERT_TRUE(peer.WaitForOpenLinks(1, 3000));
}

void VideoWallTest::TearDown()
{
    // Drops the callbacks from AnswerBoxes, which capture this fixture and must not outlive it.
    Headless().SetModalScript({});
    // The pane is a child of the host, so it goes first, and its pending messages are pumped while
    // host, model and client still exist.
    pane.reset();
    PumpUntilIdle();
    CLWNetClient::ReleaseInstance();
    peer.Stop();
    theApp.m_pMainWnd = nullptr;
    host.reset();
    PumpUntilIdle();
    CJsonDataManager::GetInstance()->ClearAll();
}

CTVWallLMDlg* VideoWallTest::MakePane(int kind, const std::string& name, int width, int height)
{
    pane = std::make_unique<CTVWallLMDlg>(host.get());
    EXPECT_TRUE(pane->Create(host.get()));
    pane->WallKind = kind;
    pane->WallName = name;
    pane->MoveWindow(0, 0, width, height, TRUE);
    pane->ShowWindow(SW_SHOW);
    PumpUntilIdle();
    return pane.get();
}

CVideoDlg* VideoWallTest::Ghost()
{
    auto* window = new CVideoDlg("", "", "", 0);
    EXPECT_TRUE(window->Create(host.get()));
    window->OwnerTile = &tile;
    return window;
}

// Needs a pane from MakePane. With the origin at (100, 50), client (10, 20, 110, 80) is passed as
// (110, 70, 210, 130).
int VideoWallTest::Drop(CVideoDlg* window, const CRect& client, int user, int reuse)
{
    const CRect screen = ToScreen(client);
    const int kept = pane->DropWindow(window, screen.left, screen.top, screen.right, screen.bottom, user, reuse);
    PumpUntilIdle();
    return kept;
}

void VideoWallTest::SetLocked(const std::string& vsceneKey, bool locked)
{
    // Held across both lookup and write. The key must exist, as the result is dereferenced
    // unchecked.
    CriticalSectionLock lock(Model().VSceneLock);
    Model().FindVSceneByName(vsceneKey.c_str())->Locked = locked ? 1 : 0;
}

CRect VideoWallTest::ToScreen(const CRect& client)
{
    CRect rect = client;
    rect.OffsetRect(kHostOrigin.x, kHostOrigin.y);
    return rect;
}

POINT VideoWallTest::ToScreen(POINT client) { return POINT{client.x + kHostOrigin.x, client.y + kHostOrigin.y}; }

std::vector<std::string> VideoWallTest::TakeLines()
{
    // A new number per call keeps an earlier marker from satisfying this wait.
    const std::string marker = "marker " + std::to_string(++m_markers);
    CLWNetClient::GetInstance()->SendCommand(marker.c_str());
    EXPECT_TRUE(peer.WaitForLine(marker, 3000));
    return peer.LinesBeforeMarker(marker, m_linesTaken, 0);
}

void VideoWallTest::AnswerBoxes()
{
    Headless().SetModalScript({[this](HWND box) {
                                   if (auto* shown = dynamic_cast<CCustomMessageBox*>(CWnd::FromHandlePermanent(box)))
                                       boxes.push_back({shown->MessageText, shown->CaptionText});
                               },
                               [](HWND box) {
                                   // Posted, not sent, so this callback returns before the box
                                   // handles the click.
                                   if (HWND ok = GetDlgItem(box, 1030))
                                       ::PostMessage(box, WM_COMMAND, MAKEWPARAM(1030, BN_CLICKED),
                                                     reinterpret_cast<LPARAM>(ok));
                                   return true;
                               }});
}
