// The sample zone as the demo and the end-to-end tests serve it: moved to an
// address range of its own, its page list names that server and its encoders
// stream where the device lists place them.
#include "peer/PeerZone.h"
#include "peer/ZoneEncoders.h"
#include "platform_support/WaitUntil.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kServer = "127.0.0.55";
const std::vector<std::string> kEncoders = {"127.0.0.56", "127.0.0.57"};

PeerZone MovedSample()
{
    PeerZone zone = PeerZone::Load(CORVANE_TEST_DATA "/zone_sample");
    zone.MoveTo(kServer, kEncoders);
    return zone;
}

// The device list the zone answers to `command`, keyed by the entry's name.
Json::Value DeviceList(const PeerZone& zone, const std::string& command)
{
    for (const PeerRule& rule : zone.rules) {
        if (!rule.Matches(command))
            continue;
        const std::string& text = rule.replies.at(0).text;
        Json::Value list;
        std::string errors;
        std::istringstream payload(text.substr(text.find_first_of("[{")));
        EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), payload, &list, &errors)) << errors;
        return list;
    }
    ADD_FAILURE() << "no rule answers " << command;
    return {};
}

Json::Value Entry(const Json::Value& list, const std::string& key, const std::string& name)
{
    for (const Json::Value& entry : list)
        if (entry[key].asString() == name)
            return entry;
    return {};
}

// The head and first part of an encoder's stream, read with a plain socket.
std::string StreamStart(const std::string& address)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(80);
    ::inet_pton(AF_INET, address.c_str(), &where.sin_addr);
    std::string received;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof(where)) == 0) {
        const std::string request = "GET /stream HTTP/1.1\r\nHost: " + address + "\r\n\r\n";
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        while (received.find("image/jpeg") == std::string::npos) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            received.append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    return received;
}

} // namespace

TEST(DemoZone, MovedSampleNamesItsServerAndStreamsFromItsEncoders)
{
    const PeerZone zone = MovedSample();
    EXPECT_EQ(zone.address, kServer);
    EXPECT_NE(zone.pagesJson.find("\"http://127.0.0.55/schedule.html\""), std::string::npos) << zone.pagesJson;
    EXPECT_EQ(zone.pagesJson.find("127.0.0.1"), std::string::npos) << zone.pagesJson;

    const Json::Value devices = DeviceList(zone, "config get devicejsonstring");
    const Json::Value info = DeviceList(zone, "config get device info Enc1")["devices"];
    struct Case {
        std::string name;
        std::string ip;
    };
    // The encoders the zone names stream from their addresses; the others keep
    // theirs.
    for (const Case& c : {Case{"Enc1", "127.0.0.56"}, Case{"Enc2", "127.0.0.57"}, Case{"Enc3", "127.40.0.13"},
                          Case{"Enc4", "127.40.0.14"}}) {
        SCOPED_TRACE(c.name);
        const Json::Value device = Entry(devices, "trueName", c.name);
        EXPECT_EQ(device["ip"].asString(), c.ip);
        EXPECT_EQ(device["previewurl"].asString(), "");
        EXPECT_EQ(Entry(info, "name", c.name)["ip4addr"].asString(), c.ip);
    }
    // Lists that name no encoder keep their text as the folder has it.
    EXPECT_EQ(DeviceList(zone, "zone get Lobby")[0]["name"].asString(), "Lobby");

    ZoneEncoders encoders(zone);
    ASSERT_EQ(encoders.Count(), kEncoders.size());
    for (const std::string& address : kEncoders) {
        SCOPED_TRACE(address);
        const std::string stream = StreamStart(address);
        EXPECT_EQ(stream.rfind("HTTP/1.1 200 OK", 0), 0u) << stream.substr(0, 200);
        EXPECT_NE(stream.find("multipart/x-mixed-replace"), std::string::npos);
    }
    EXPECT_TRUE(WaitUntil([&] { return encoders.AllStreaming(); }, 20000));
}

TEST(DemoZone, AddressesForADifferentCountOfEncodersAreRefused)
{
    PeerZone zone = PeerZone::Load(CORVANE_TEST_DATA "/zone_sample");
    EXPECT_THROW(zone.MoveTo(kServer, {"127.0.0.56"}), std::invalid_argument);
    EXPECT_EQ(zone.encoders.at(0).address, "127.40.0.11");
}
