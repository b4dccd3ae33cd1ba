// Clearing a pane's screens puts one "matrix set" line on the wire of the test
// control server; a pane without screens sends nothing. The dormant receiver
// operations run without a device table or a binary link and change nothing.
#include "CanvasTestSupport.h"

#include "lumora/dataop/KTNetClient.h"
#include "lumora/dataop/LWNetClient.h"
#include "tests/peer/TextPeer.h"

namespace {

constexpr const char* kPeerAddress = "127.0.0.120";

class CanvasPeerTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        ASSERT_TRUE(peer.Start());
        CLWNetClient* client = CLWNetClient::GetInstance();
        client->ServerAddress = L"127.0.0.120";
        client->ServerPort = TextPeer::kPort;
        ASSERT_EQ(client->ConnectServer(), 1);
        ASSERT_TRUE(peer.WaitForOpenLinks(1, 3000));
    }
    void TearDown() override
    {
        CLWNetClient::ReleaseInstance();
        peer.Stop();
        CanvasTest::TearDown();
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const ReceivedLine& line : peer.Lines())
            lines.push_back(line.text);
        return lines;
    }

    TextPeer peer{kPeerAddress};
};

} // namespace

TEST_F(CanvasPeerTest, ClearingSourcesSendsOneLineForEveryScreenAndNothingWithoutScreens)
{
    MakePane(300, 100, 1, 2);
    EXPECT_EQ(pane->ClearSources(nullptr), 0);
    pane->ScreenNames = {"Rx1", "Rx2"};
    EXPECT_EQ(pane->ClearSources(nullptr), 1);
    ASSERT_TRUE(peer.WaitForLines(1, 3000));
    // A line after it shows that nothing else came before.
    CLWNetClient::GetInstance()->SendCommand("marker");
    ASSERT_TRUE(peer.WaitForLines(2, 3000));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"matrix set NULL Rx1 Rx2 ", "marker"}));
}

TEST_F(CanvasPeerTest, DormantReceiverOperationsChangeNothingWithoutATableOrALink)
{
    MakePane(300, 100, 2, 2);
    pane->OpenRxWindow(0, 1, 7, L"RX-7", 1);
    EXPECT_TRUE(pane->RxRecords.empty()) << "no such device in the table";
    EXPECT_EQ(pane->RestoreWindows({RxWindowRecord{0, {L"", L""}, 0, 0, 7, L"RX-7"}}), 1);
    EXPECT_TRUE(pane->RxRecords.empty());
    CVideoDlg* window = DockedWindow(ToScreen(CRect(0, 0, 100, 50)));
    pane->ReportLayout();
    EXPECT_EQ(CKTNetClient::GetInstance()->LoggedIn, 0);
    EXPECT_EQ(pane->ClipWindowToCell(nullptr, window), 0);
    pane->EmptyHook(5);
    pane->DeleteObjects();
    EXPECT_EQ(pane->Windows, std::vector<CVideoDlg*>{window});
    CLWNetClient::GetInstance()->SendCommand("marker");
    ASSERT_TRUE(peer.WaitForLines(1, 3000));
    EXPECT_EQ(Lines(), std::vector<std::string>{"marker"});
}
