// End to end: the control server plays the sample zone's start-up replies to a
// connected client whose owner asks for each list when the previous one is
// announced, as the main window does; the data model then holds the whole zone.
// Afterwards another console's window change and a device notification reach the
// owner, while this client's own window change does not come back to it.
#include "DispatchSupport.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/SettingsDocument.h"
#include "peer/ControlPeer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kAddress = "127.0.0.45";

CJsonDataManager& Model()
{
    return *CJsonDataManager::GetInstance();
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& each : lines) {
        if (each == line)
            return true;
    }
    return false;
}

// Another console, typing command lines on a plain socket and reading nothing.
class PlainConsole {
public:
    PlainConsole()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(TextPeer::kPort);
        ::inet_pton(AF_INET, kAddress, &where.sin_addr);
        m_linked = ::connect(m_fd, reinterpret_cast<sockaddr*>(&where), sizeof(where)) == 0;
    }
    ~PlainConsole() { ::close(m_fd); }
    PlainConsole(const PlainConsole&) = delete;
    PlainConsole& operator=(const PlainConsole&) = delete;

    bool Linked() const { return m_linked; }
    void Type(const std::string& line)
    {
        const std::string wire = line + "\r\n";
        EXPECT_EQ(::send(m_fd, wire.data(), wire.size(), MSG_NOSIGNAL), static_cast<ssize_t>(wire.size()));
    }

private:
    int m_fd = -1;
    bool m_linked = false;
};

} // namespace

TEST(StartupConversation, TheSampleZoneFillsTheWholeModel)
{
    ResetModel();
    CSettingsDocument::GetInstance()->UpdateValues([](SettingsValues& values) { values.ZoneID = L"Lobby"; });
    ControlPeer peer(kAddress, PeerZone::Load(CORVANE_TEST_DATA "/zone_sample"), false);
    ASSERT_TRUE(peer.Start());
    OwnerRecorder owner;
    CLWNetClient client;
    client.SetTimings(FastTimings());
    client.OwnerWindow = owner.Window();

    // Each announced list asks for the next one.
    const std::map<std::string, std::function<void()>> chain = {
        {"1130 0 0", [&] { client.SendCommand("config get scenejsonstring"); }},
        {"1137 0 0", [&] { client.SendCommand("mscene getjson"); }},
        {"1152 0 0", [&] { client.SendCommand("vscene getjson"); }},
        {"1153 0 0", [&] { client.Wscene2GetJson(nullptr); }},
        {"1154 0 0", [&] { client.SendCommand("zone get Lobby"); }},
        {"1155 0 0",
         [&] {
             client.SendCommand("config get device info Enc1 Enc2 Enc3 Enc4");
             client.MatrixGet();
             client.ParamGet("Stage");
         }},
    };
    owner.onMessage = [&](const std::string& line) {
        if (const auto next = chain.find(line); next != chain.end())
            next->second();
    };
    ASSERT_EQ(client.Connect(kAddress, TextPeer::kPort), 1);
    client.SendCommand("config get devicejsonstring");
    ASSERT_TRUE(owner.PumpUntil(
        [&] {
            const std::vector<std::string> seen = owner.Messages();
            return Contains(seen, "1131 Enc1 Enc2 Enc3 Enc4") && Contains(seen, "1132 1 0") && Contains(seen, "1142 0 0");
        },
        5000))
        << ::testing::PrintToString(owner.Messages());

    std::vector<CLMDevice> encoders;
    EXPECT_EQ(Model().GetTransmitters(encoders), 4);
    EXPECT_EQ(Model().FindReceiver("Rx9")->aliasName, "Gallery Left");
    EXPECT_EQ(Model().FindTransmitter("Enc4")->ip, "127.40.0.14");
    EXPECT_NE(Model().FindScene("Hall-Day"), nullptr);
    EXPECT_NE(Model().FindMScene("MV1", "PiP"), nullptr);
    EXPECT_NE(Model().FindVScene("Stage", "Split"), nullptr);
    EXPECT_NE(Model().FindFScene("Gallery-Pair"), nullptr);
    EXPECT_EQ(Model().ZoneMrx, std::vector<std::string>{"MV1"});
    EXPECT_EQ(Model().ZoneRx.size(), 10u);
    EXPECT_EQ(Model().GetRoutedTx("Rx9"), "Enc2");
    EXPECT_EQ(Model().GetParam("brightness"), "80");
    EXPECT_NE(client.GetWscene2Json().find("Gallery-Main"), std::string::npos);
    EXPECT_EQ(peer.Text().Lines().size(), 9u);

    // Another console opens a window and announces a device; this one then moves the window.
    PlainConsole otherConsole;
    ASSERT_TRUE(otherConsole.Linked());
    ASSERT_TRUE(peer.Text().WaitForOpenLinks(2, 2000));
    owner.Clear();
    otherConsole.Type("vscene window open Stage Show Main Win3 0 0 960 540 Enc2");
    otherConsole.Type("notify endpoint - Enc2 Rx5");
    ASSERT_TRUE(owner.PumpUntilMessage("1134 Enc2 0", 3000)) << ::testing::PrintToString(owner.Messages());
    client.VsceneWindowMove("Stage", "Show", "Main", "Win3", nullptr);
    // The server answers lines one after the other, so the echo of the move goes out
    // before the other console's sentinel change.
    ASSERT_TRUE(peer.Text().WaitForLine("vscene window move Stage Show Main Win3 top", 2000));
    otherConsole.Type("wscene2 window move Sentinel End top");
    ASSERT_TRUE(owner.PumpUntilMessage(kSentinelMessage, 3000));
    EXPECT_EQ(owner.Messages(), (std::vector<std::string>{"4024 2 {Stage|Show|Main|Win3|0|0|960|540|Enc2|}",
                                                          "1134 Enc2 0", kSentinelMessage}));
    EXPECT_FALSE(Model().FindTransmitter("Enc2")->online);
    EXPECT_FALSE(Model().FindReceiver("Rx5")->online);
    client.StopThreads();
    peer.Stop();
}
