// Every form of reply that the control server sends, played over loopback to a
// client whose owner is a headless window: the data model change and the exact
// messages the window gets (number, wParam, lParam; records field by field).
#include "DispatchSupport.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "tests/platform_support/ManualWallClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// How long a sent command can still be matched with its echo. It is measured on the manual clock,
// so the real duration of a case has no influence.
constexpr int kEchoTimeoutMs = 200;
// The pending commands' stamps come from this clock: it stands still, so a case's own
// echo is always in time, unless a case moves it on.
ManualWallClock* g_wallClock = nullptr;

// One row of the table. The messages are the complete expected list in order, so an empty list
// states that the owner must hear nothing. The before step prepares the freshly emptied model or
// the client, and check looks at both after the reply was dispatched; either may be left out.
struct ReplyCase {
    const char* name;
    std::string reply;
    std::vector<std::string> messages;
    std::function<void(CLWNetClient&)> before = nullptr;
    std::function<void(CLWNetClient&)> check = nullptr;
};

CJsonDataManager& Model()
{
    return *CJsonDataManager::GetInstance();
}

// Takes the client only to fit the type of ReplyCase::before, so that it can stand in the table by
// name. LoadMScenes does the same.
void LoadDevices(CLWNetClient&)
{
    Model().SetDeviceJson(SamplePayload("devices.json").c_str());
}

void LoadMScenes(CLWNetClient&)
{
    Model().SetMSceneJson(SamplePayload("mscenes.json").c_str());
}

// Looks in one layout only, Quad of MV1, which LoadMScenes provides. A missing layout or window
// comes back as a text of its own, so a failed comparison shows which of the two was absent.
std::string WindowSource(const char* window)
{
    const CJsonDataManager::MScenePtr scene = Model().FindMScene("MV1", "Quad");
    if (scene == nullptr)
        return "no scene";
    for (const auto& entry : scene->windows) {
        if (entry->name == window)
            return entry->tx;
    }
    return "no window";
}

// Encoders are searched first, and a name not found there is taken to be a receiver. Use it only
// for names in the loaded device list, because the receiver is dereferenced without a check.
bool IsOnline(const char* name)
{
    if (const auto encoder = Model().FindTransmitter(name))
        return encoder->online;
    return Model().FindReceiver(name)->online;
}

// An empty string means that the receiver has no route; several cases rely on this to show that a
// route was removed or never made.
std::string Route(const char* receiver)
{
    return Model().GetRoutedTx(receiver);
}

// The sample's wscene2 list with CR LF line ends, as the server sends it.
std::string Wscene2Payload()
{
    return ReplaceAll(SamplePayload("wscene2.json"), "\n", "\r\n");
}

// Builds the table afresh on each call, reading the sample files as it goes. In the expected
// lines, the number after 4024 or 4026 is the reply's kind, the same value the readers take: a
// vscene window open is 2, a wscene2 window open is 1. The cases run in this order on one client,
// so a new case should set up what it depends on.
std::vector<ReplyCase> ReplyCases()
{
    return {
        // Lists.
        {"device list after other text, which may hold a bracket",
         "noise [1] device json string:\r\n" + SamplePayload("devices.json"), {"1130 0 0"}, nullptr,
         [](CLWNetClient&) {
             // The text before the heading contains "[1]", which a search for the first bracket in
             // the whole reply would take for the start of the list. Four encoders and a known
             // receiver address show that the real list was read.
             std::vector<CLMDevice> encoders;
             EXPECT_EQ(Model().GetTransmitters(encoders), 4);
             EXPECT_EQ(Model().FindReceiver("Rx10")->ip, "127.40.1.30");
         }},
        {"device list without JSON is still announced", "device json string: none", {"1130 0 0"}, nullptr,
         [](CLWNetClient&) { EXPECT_EQ(Model().FindTransmitter("Enc1"), nullptr); }},
        {"scene list", "scene json string:\r\n" + SamplePayload("scenes.json"), {"1137 0 0"}, nullptr,
         [](CLWNetClient&) { EXPECT_NE(Model().FindScene("Hall-Night"), nullptr); }},
        {"multiview list", "mscene json string:\r\n" + SamplePayload("mscenes.json"), {"1152 0 0"}, nullptr,
         [](CLWNetClient&) { EXPECT_NE(Model().FindMScene("MV1", "PiP"), nullptr); }},
        {"video-wall list closes the wall windows first", "vscene json string:\r\n" + SamplePayload("vscenes.json"),
         {"7024 0 0", "7025 0 0", "1153 0 0"}, nullptr,
         [](CLWNetClient&) { EXPECT_NE(Model().FindVScene("Stage", "Split"), nullptr); }},
        {"video-wall list without JSON closes nothing", "vscene json string:\r\nnone", {"1153 0 0"}},
        {"wscene2 list", "wscene2 json string:\r\n" + Wscene2Payload(),
         {"7024 0 0", "7025 0 0", "4027 0 0", "1154 0 0"}, nullptr,
         [](CLWNetClient& client) {
             // The client keeps the list as one line, with each CR LF pair turned into a single
             // space, while the model is filled from the same reply.
             EXPECT_NE(Model().FindFScene("Gallery-Pair"), nullptr);
             EXPECT_EQ(client.GetWscene2Json(), ReplaceAll(Wscene2Payload(), "\r\n", " "));
         }},
        {"wscene2 list without JSON keeps its text", "wscene2 json string:\r\nnone", {"4027 0 0", "1154 0 0"},
         nullptr, [](CLWNetClient& client) { EXPECT_EQ(client.GetWscene2Json(), "none"); }},
        {"zone list of the configured zone", "zone json string:\r\n" + SamplePayload("zones.json"), {"1155 0 0"},
         [](CLWNetClient&) {
             // The zone lists are filled for the zone named in the settings, so the ID has to be
             // in place before the reply arrives. The settings are not part of ResetModel, so this
             // value stays for the cases that follow.
             CSettingsDocument::GetInstance()->UpdateValues([](SettingsValues& values) { values.ZoneID = L"Lobby"; });
         },
         [](CLWNetClient&) {
             EXPECT_EQ(Model().ZoneTx, (std::vector<std::string>{"Enc1", "Enc2", "Enc3", "Enc4"}));
             EXPECT_EQ(Model().ZoneVideowall, (std::vector<std::string>{"Hall", "Stage", "Gallery"}));
         }},

        // Multiview changes.
        {"mscene change sets the windows' sources", "mscene change MV1 Quad W1 Enc3 W4 Enc1 success", {"3024 0 0"},
         LoadMScenes,
         [](CLWNetClient&) {
             // The words after the layout are read as pairs of window and encoder: W1 gets Enc3
             // and W4 gets Enc1, while W2 was not named and keeps its source. The next case leaves
             // W4 without an encoder, and then even the complete pair for W1 is not applied.
             EXPECT_EQ(WindowSource("W1"), "Enc3");
             EXPECT_EQ(WindowSource("W2"), "Enc2");
             EXPECT_EQ(WindowSource("W4"), "Enc1");
         }},
        {"mscene change with a window but no encoder", "mscene change MV1 Quad W1 Enc3 W4 success", {}, LoadMScenes,
         [](CLWNetClient&) { EXPECT_EQ(WindowSource("W1"), "Enc1"); }},
        {"mscene change of an unknown layout", "mscene change MV1 Nine W1 Enc3 success", {}, LoadMScenes},
        {"mscene change that failed", "mscene change MV1 Quad W1 Enc3 failed", {}, LoadMScenes,
         [](CLWNetClient&) { EXPECT_EQ(WindowSource("W1"), "Enc1"); }},
        {"mscene active", "mscene active MV1 PiP success", {"3025 0 0"}},
        {"mscene active with a word too many", "mscene active MV1 PiP now success", {}},

        // Parameters.
        {"param set", "param set volume 55 success", {"1144 0 0"}, nullptr,
         [](CLWNetClient&) { EXPECT_EQ(Model().GetParam("volume"), "55"); }},
        {"param set that failed", "param set volume 55 failed", {}, nullptr,
         [](CLWNetClient&) { EXPECT_EQ(Model().GetParam("volume"), ""); }},
        {"param info while awaited", "param info:\r\nvolume 30\r\nbrightness 80 extra\r\ncontrast 20", {"1142 0 0"},
         [](CLWNetClient& client) {
             // A parameter the reply does not mention; its absence afterwards shows that the reply
             // replaces the whole set and does not merge into it.
             Model().SetParam("stale", "1");
             // Parameter information is taken only while this flag is set. The case after this one
             // sends the same kind of reply without it, and the old volume of 10 stays.
             client.ReplyAwaited = 1;
         },
         [](CLWNetClient& client) {
             EXPECT_EQ(Model().GetParam("volume"), "30");
             EXPECT_EQ(Model().GetParam("contrast"), "20");
             // "brightness 80 extra" has three words, so this line is passed over while the
             // two-word lines around it still count.
             EXPECT_EQ(Model().GetParam("brightness"), "");
             EXPECT_EQ(Model().GetParam("stale"), "");
             // The reply uses up the flag, so one request admits one answer.
             EXPECT_EQ(client.ReplyAwaited, 0);
         }},
        {"param info while nothing is awaited", "param info:\r\nvolume 30", {},
         [](CLWNetClient&) { Model().SetParam("volume", "10"); },
         [](CLWNetClient&) { EXPECT_EQ(Model().GetParam("volume"), "10"); }},

        // Routing.
        {"device addresses, with the names the reply held",
         "devices json info:\r\n{\"devices\": [{\"name\": \"Enc2\", \"ip4addr\": \"10.9.9.9\"}, "
         "{\"name\": \"Gone\", \"ip4addr\": \"10.9.9.8\"}]}",
         {"1131 Enc2 Gone"}, LoadDevices,
         [](CLWNetClient&) { EXPECT_EQ(Model().FindTransmitter("Enc2")->ip, "10.9.9.9"); }},
        {"device addresses of nobody", "devices json info:\r\n{\"devices\": []}", {"1131"}},
        {"matrix set of another client", "matrix set Enc2 Rx1, Rx2", {"1133 1 0"}, nullptr,
         [](CLWNetClient&) {
             // The comma in "Rx1, Rx2" must not become part of a receiver's name. The 1 in the
             // expected "1133 1 0" marks a change this client did not ask for; the next case sends
             // the same kind of command itself first and gets 0.
             EXPECT_EQ(Route("Rx1"), "Enc2");
             EXPECT_EQ(Route("Rx2"), "Enc2");
         }},
        {"matrix set of this client", "matrix set Enc3 Rx4", {"1133 0 0"},
         [](CLWNetClient& client) { client.MatrixSet("Enc3 Rx4"); },
         [](CLWNetClient&) { EXPECT_EQ(Route("Rx4"), "Enc3"); }},
        {"matrix set without a receiver", "matrix set Enc3", {}},
        {"matrix information routes only two-word lines", "matrix information:\r\nEnc1 Rx1\r\nEnc2 Rx2 Rx3",
         {"1132 1 0"}, [](CLWNetClient&) { Model().SetRoute("Rx7", "Enc4"); },
         [](CLWNetClient&) {
             // Of the two lines under the heading, only "Enc1 Rx1" has exactly two words. "Enc2
             // Rx2 Rx3" makes no route at all, not even for its first receiver.
             EXPECT_EQ(Route("Rx1"), "Enc1");
             EXPECT_EQ(Route("Rx2"), "");
             EXPECT_EQ(Route("Rx3"), "");
             // This route existed before the reply, which does not mention it. The heading empties
             // the table before the lines are read, and the next case shows the same with the
             // heading alone.
             EXPECT_EQ(Route("Rx7"), "");
         }},
        {"matrix information heading alone empties the routes", "matrix information:", {},
         [](CLWNetClient&) { Model().SetRoute("Rx7", "Enc4"); },
         [](CLWNetClient&) { EXPECT_EQ(Route("Rx7"), ""); }},
        {"matrix information with another heading", "matrix information\r\nEnc1 Rx1", {},
         [](CLWNetClient&) { Model().SetRoute("Rx7", "Enc4"); },
         [](CLWNetClient&) { EXPECT_EQ(Route("Rx7"), "Enc4"); }},

        // Video-wall window replies.
        {"vscene screen changetx", "vscene screen changetx Stage Show Main Enc2 success",
         {"4024 0 {Stage|Show|Main||-1|-1|-1|-1|Enc2|}"}},
        {"vscene window changetx is never taken for an echo", "vscene window changetx Stage Show Main Win1 Enc3 success",
         {"4024 1 {Stage|Show|Main|Win1|-1|-1|-1|-1|Enc3|}"},
         [](CLWNetClient& client) { client.AddPendingCommand("vscene window changetx Stage Show Main Win1 Enc3"); }},
        {"vscene window open of another client", "vscene window open Stage Show Main Win3 0 0 960 540 Enc2 success",
         {"4024 2 {Stage|Show|Main|Win3|0|0|960|540|Enc2|}"}},
        {"vscene window open echoing this client within the time-out",
         "vscene window open Stage Show Main Win3 0 0 960 540 Enc2 success", {},
         [](CLWNetClient& client) { client.VsceneWindowOpen("Stage", "Show", "Main", "Win3", 0, 0, 960, 540, "Enc2"); }},
        {"vscene window open echoing this client after the time-out",
         "vscene window open Stage Show Main Win3 0 0 960 540 Enc2 success",
         {"4024 2 {Stage|Show|Main|Win3|0|0|960|540|Enc2|}"},
         [](CLWNetClient& client) {
             // Sending the command also notes it as pending, and the server's reply is that
             // command followed by "success". The case before this one lets the echo arrive in
             // time, and the owner hears nothing because it made the change itself.
             client.VsceneWindowOpen("Stage", "Show", "Main", "Win3", 0, 0, 960, 540, "Enc2");
             // Moves the clock from 0 to 201 ms after the command, one past the limit of 200. The
             // same reply now counts as news and is passed on as kind 2 with the full record.
             g_wallClock->Advance(kEchoTimeoutMs + 1);
         }},
        {"vscene window open with a word too few", "vscene window open Stage Show Main Win3 0 0 960 Enc2 success", {}},
        {"vscene window open with a word too many",
         "vscene window open Stage Show Main Win3 0 0 960 540 Enc2 x success", {}},
        {"vscene window close", "vscene window close Stage Show Main Win2 success",
         {"4024 3 {Stage|Show|Main|Win2|-1|-1|-1|-1||}"}},
        {"vscene window adjust", "vscene window adjust Stage Show Main Win2 100 -20 1280 720 success",
         {"4024 4 {Stage|Show|Main|Win2|100|-20|1280|720||}"}},
        {"vscene window move", "vscene window move Stage Show Main Win2 top success",
         {"4024 5 {Stage|Show|Main|Win2|-1|-1|-1|-1||top}"}},
        {"vscene window move that failed", "vscene window move Stage Show Main Win2 top failed", {}},
        {"vscene layout JSON while awaited", "vscene layout json string:\r\n{\"name\": \"Stage\",\r\n\"layout\": \"Show\"}",
         {"4025 0 0"}, [](CLWNetClient& client) { client.LayoutReplyAwaited = 1; },
         [](CLWNetClient& client) {
             // The line end between the two fields becomes one space, so the stored text is a
             // single line. As with the parameters, the awaited flag is used up; without it, the
             // next case shows that the text stays empty.
             EXPECT_EQ(client.GetVsceneLayoutJson(), "{\"name\": \"Stage\", \"layout\": \"Show\"}");
             EXPECT_EQ(client.LayoutReplyAwaited, 0);
         }},
        {"vscene layout JSON while nothing is awaited", "vscene layout json string:\r\n{}", {},
         [](CLWNetClient& client) { client.ClearVsceneLayoutJson(); },
         [](CLWNetClient& client) { EXPECT_EQ(client.GetVsceneLayoutJson(), ""); }},

        // wscene2 window replies.
        {"wscene2 window open", "wscene2 window open Gallery-Main W2 1 0 1 1 Enc1 success",
         {"4026 1 {Gallery-Main|W2|1|0|1|1|Enc1|}"}},
        {"wscene2 window close echoing this client", "wscene2 window close Gallery-Main W1 success", {},
         [](CLWNetClient& client) { client.Wscene2WindowClose("Gallery-Main", "W1"); }},
        {"wscene2 window close of another client", "wscene2 window close Gallery-Main W1 success",
         {"4026 2 {Gallery-Main|W1|-1|-1|-1|-1||}"}},
        {"wscene2 window adjust", "wscene2 window adjust Gallery-Main W1 10 20 x30 40 success",
         {"4026 3 {Gallery-Main|W1|10|20|0|40||}"}},
        {"wscene2 window adjust with a word too many", "wscene2 window adjust Gallery-Main W1 10 20 30 40 50 success",
         {}},
        {"wscene2 window move", "wscene2 window move Gallery-Main W1 top success",
         {"4026 4 {Gallery-Main|W1|-1|-1|-1|-1||top}"}},
        {"wscene2 window move with a word too few", "wscene2 window move Gallery-Main top success", {}},

        // Online states.
        {"notify endpoint online", "notify endpoint + Enc3 Rx4 Ghost", {"1134 Enc3 1"}, LoadDevices,
         [](CLWNetClient&) {
             // The reply names an encoder, a receiver and an unknown device. Both known ones go
             // online in the model, but the owner is told about Enc3 alone, and Ghost is passed
             // over without stopping the rest.
             EXPECT_TRUE(IsOnline("Enc3"));
             EXPECT_TRUE(IsOnline("Rx4"));
         }},
        {"notify endpoint with any other third word is offline", "notify endpoint ++ Enc1 Enc2 Rx1",
         {"1134 Enc1 0", "1134 Enc2 0"}, LoadDevices,
         [](CLWNetClient&) {
             // Only a lone "+" means online, so "++" takes all three devices offline. Each encoder
             // gets a message of its own, and the receiver changes without one.
             EXPECT_FALSE(IsOnline("Enc1"));
             EXPECT_FALSE(IsOnline("Rx1"));
         }},
        {"notify endpoint without names", "notify endpoint +", {}},

        {"two replies of one block, in reply order", "mscene active MV1 PiP success;param set mode 2 success",
         {"3025 0 0", "1144 0 0"}},
        {"unknown reply", "vscene windows open Stage Show Main Win3 success", {}},
    };
}

} // namespace

TEST(ReplyDispatch, EveryReplyFormChangesTheModelAndTellsTheOwner)
{
    // The order of these objects matters, since they are destroyed in reverse. The link goes first
    // and stops the client's threads, then the owner drains and frees what is still queued, and
    // the clock goes last, when nothing reads it any more.
    ManualWallClock clock;
    g_wallClock = &clock;
    OwnerRecorder owner;
    DispatchLink link("127.0.0.40", owner);
    ASSERT_TRUE(link.Linked());
    // Must equal the constant the time-out case adds to the clock, or that case would no longer
    // step just past the limit.
    link.client.CommandResponseTimeout = kEchoTimeoutMs;
    for (const ReplyCase& each : ReplyCases()) {
        SCOPED_TRACE(each.name);
        // ResetModel empties the data model but does not touch the client, so the two flags are
        // cleared separately. Otherwise a case that sets one without using it up would let the
        // next unrequested reply through.
        ResetModel();
        link.client.ReplyAwaited = 0;
        link.client.LayoutReplyAwaited = 0;
        if (each.before)
            each.before(link.client);
        // Play clears the recorder first, so messages caused by the before step do not count. It
        // returns after the sentinel was seen, which is why check can read the model without
        // waiting.
        EXPECT_EQ(link.Play(each.reply), each.messages);
        if (each.check)
            each.check(link.client);
    }
}
