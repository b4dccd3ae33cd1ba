// The test control server with the sample zone, as a plain client sees it.
#include "lumora/foundation/HttpHelpers.h"
#include "lumora/foundation/Md5.h"
#include "peer/ControlPeer.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kAddress = "127.0.0.35";

// A blocking socket without any of the client's code, so the server is judged by its raw bytes.
// Bytes received beyond one block stay in m_pending for the next call.
class PlainLink {
public:
    PlainLink()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(TextPeer::kPort);
        ::inet_pton(AF_INET, kAddress, &where.sin_addr);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&where), sizeof(where)) != 0)
            throw std::runtime_error("no control server");
    }
    ~PlainLink() { ::close(m_fd); }

    // MSG_NOSIGNAL turns a send on a closed link into an ordinary error, where SIGPIPE would end
    // the whole test program.
    void Send(const std::string& text) { ASSERT_EQ(::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size())); }

    // One reply block without its terminator, or "" after two seconds.
    std::string NextBlock()
    {
        size_t end;
        // The search covers everything pending, not just the newest chunk, because the four
        // terminator bytes can be split between two receptions.
        while ((end = m_pending.find("\r\n\r\n")) == std::string::npos) {
            pollfd entry{m_fd, POLLIN, 0};
            char chunk[8192];
            ssize_t received = 0;
            // The two seconds apply to each wait and start again with every chunk. A timeout, a
            // closed link and an error all return "", and a partial block stays pending.
            if (::poll(&entry, 1, 2000) <= 0 || (received = ::recv(m_fd, chunk, sizeof(chunk), 0)) <= 0)
                return {};
            m_pending.append(chunk, static_cast<size_t>(received));
        }
        std::string block = m_pending.substr(0, end);
        m_pending.erase(0, end + 4);
        return block;
    }

private:
    int m_fd = -1;
    std::string m_pending;
};

// A parse error is recorded as a test failure but does not stop the caller, which goes on with
// whatever root holds.
Json::Value ParseJson(const std::string& text)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &errors)) << errors;
    return root;
}

// The result of HttpGetToString itself is not looked at. The status starts at 0, so a request that
// sets none matches no code expected here.
long HttpStatus(const std::string& path, std::string* body = nullptr)
{
    std::string response;
    long status = 0;
    HttpGetToString(std::string("http://") + kAddress + path, response, status);
    if (body != nullptr)
        *body = response;
    return status;
}

} // namespace

TEST(ControlPeer, ServesTheSampleZone)
{
    ControlPeer peer(kAddress, PeerZone::Load(CORVANE_TEST_DATA "/zone_sample"));
    ASSERT_TRUE(peer.Start());
    PlainLink console;
    PlainLink otherConsole;

    // Typed by hand: LF alone ends the line.
    console.Send("config get devicejsonstring\n");
    const std::string devices = console.NextBlock();
    // rfind with position 0 can match only at the very start, so this is a prefix test. The JSON
    // begins at the first '[', after the heading line.
    ASSERT_EQ(devices.rfind("device json string:\r\n[", 0), 0u) << devices.substr(0, 40);
    const Json::Value list = ParseJson(devices.substr(devices.find('[')));
    ASSERT_TRUE(list.isArray());
    EXPECT_EQ(list[0]["deviceType"].asString(), "Transmitter");

    console.Send("vscene window open Stage Show Main Win3 0 0 960 540 Enc2\r\n");
    const std::string echo = "vscene window open Stage Show Main Win3 0 0 960 540 Enc2 success";
    EXPECT_EQ(console.NextBlock(), echo);
    // This link has sent nothing, and the echo is the first block it gets, so the device list went
    // only to the link that asked for it.
    EXPECT_EQ(otherConsole.NextBlock(), echo) << "window changes are told to every client";
    // One line ended in LF and the other in CR LF, and each counts once.
    EXPECT_EQ(peer.Text().Lines().size(), 2u);

    HttpGlobalInit();
    uint8_t digest[16];
    // The length leaves out the terminating zero. The same digest is accepted for Lobby and
    // refused for Office below, so the password is checked per zone.
    Md5Digest(digest, "lobby2024", 9);
    const std::string check = "/api/v1/action?cmdtype=control&cmdstr=verifypasswd&username=Lobby&passwd=";
    EXPECT_EQ(HttpStatus(check + Md5ToHex(digest)), 200);
    EXPECT_EQ(HttpStatus(check + "0123456789abcdef0123456789abcdef"), 401);
    EXPECT_EQ(HttpStatus("/api/v1/action?cmdtype=control&cmdstr=verifypasswd&username=Office&passwd=" +
                         Md5ToHex(digest)),
              401);
    std::string pages;
    EXPECT_EQ(HttpStatus("/api/v1/zones/page", &pages), 200);
    EXPECT_EQ(ParseJson(pages)[0]["name"].asString(), "Lobby");
    std::string logo;
    EXPECT_EQ(HttpStatus("/customization/logoforwindows.png", &logo), 200);
    // A PNG file starts with a byte that is not text, followed by these three letters.
    EXPECT_EQ(logo.substr(1, 3), "PNG");
    EXPECT_EQ(HttpStatus("/nothing"), 404);
}

TEST(ControlPeer, BrokenZoneIsReportedByName)
{
    EXPECT_THROW(PeerZone::Load(CORVANE_TEST_DATA "/peer/missing_zone"), std::runtime_error);
    // The exception is caught by hand because its message is checked too: it must name what the
    // rule lacks.
    try {
        PeerZone::Load(CORVANE_TEST_DATA "/peer/bad_rule_zone");
        FAIL() << "a rule without a command loaded";
    } catch (const std::runtime_error& fault) {
        EXPECT_NE(std::string(fault.what()).find("needs \"command\" or \"prefix\""), std::string::npos) << fault.what();
    }
}
