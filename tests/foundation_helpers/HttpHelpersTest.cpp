/*
 * Runs the HTTP GET helper against local servers and checks how it reports results. The helper
 * appends the body to the caller's string and puts the HTTP status in a separate code, where 0
 * means that no complete answer came. A one-shot server thread gives fixed replies, and a scripted
 * peer gives the broken ones. The return value is 0 even for a 401 or a refused connection, so the
 * tests judge success by the code.
 */
#include "lumora/foundation/HttpHelpers.h"

#include "tests/peer/HttpPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace {

// Answers one request on 127.0.0.10 with a fixed reply, then closes.
class OneShotHttpServer {
public:
    // The socket is bound and listening before the thread starts, so a client may connect as soon
    // as the constructor returns. If bind or listen fails, the port stays 0 and no thread runs,
    // which callers check with Port().
    explicit OneShotHttpServer(std::string reply) : m_reply(std::move(reply))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Port 0 lets the system pick a free one; getsockname then tells which.
        address.sin_port = 0;
        ::inet_pton(AF_INET, "127.0.0.10", &address.sin_addr);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(m_listener, 1) != 0)
            return;
        socklen_t length = sizeof(address);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    // Joining waits for Serve, which blocks in accept until a client connects, so a test that got
    // a port has to make its request.
    ~OneShotHttpServer()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }

    int Port() const { return m_port; }
    // Complete once the HTTP call has returned with an answer, because Serve sends the reply only
    // after it has stored the request.
    const std::string& Request() const { return m_request; }

private:
    void Serve()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        char buffer[4096];
        // A request may arrive in several pieces; the blank line marks the end of its headers, and
        // a GET has no body to wait for.
        while (m_request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            m_request.append(buffer, static_cast<size_t>(n));
        }
        ::send(client, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
        ::close(client);
    }

    std::string m_reply;
    int m_listener = -1;
    int m_port = 0;
    std::string m_request;
    std::thread m_thread;
};

TEST(HttpGetToString, AppendsBodyAndReportsStatus)
{
    OneShotHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
    ASSERT_NE(server.Port(), 0);
    // Old text shows that the body is appended and does not replace what was there.
    std::string response = "old:";
    long code = -1;
    const int result =
        HttpGetToString("http://127.0.0.10:" + std::to_string(server.Port()) + "/api/v1/zones/page", response, code);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(code, 200);
    EXPECT_EQ(response, "old:hello");
    EXPECT_NE(server.Request().find("GET /api/v1/zones/page HTTP/1.1"), std::string::npos);
}

TEST(HttpGetToString, ErrorStatusIsReportedNotHidden)
{
    OneShotHttpServer server("HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    std::string response;
    long code = 0;
    EXPECT_EQ(HttpGetToString("http://127.0.0.10:" + std::to_string(server.Port()) + "/", response, code), 0);
    EXPECT_EQ(code, 401);
}

TEST(HttpGetToString, ABodyLongerThanItsBoundIsNoAnswer)
{
    const std::string body(100, 'x');
    const struct {
        size_t bound;
        // The body has 100 bytes: a bound of 99 gives code 0, exactly 100 still passes, and 0 lets
        // the body through as well, so it does not mean an empty body.
        long code;
    } cases[] = {{99, 0}, {100, 200}, {0, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        OneShotHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n" + body);
        HttpLimits limits;
        limits.maxBodyBytes = c.bound;
        std::string response = "old:";
        long code = -1;
        HttpGetToString("http://127.0.0.10:" + std::to_string(server.Port()) + "/", response, code, limits);
        EXPECT_EQ(code, c.code);
        // What the string holds after a refused body is left open.
        if (c.code == 200) {
            EXPECT_EQ(response, "old:" + body);
        }
    }
}

// A status line alone is no answer: the reply counts only once its whole body came.
TEST(HttpGetToString, A200WhoseTransferThenFailsIsNoAnswer)
{
    HttpPeer server("127.0.0.12", PeerZone{});
    ASSERT_TRUE(server.Start());
    for (const auto& c : HttpPeer::kHostileCases) {
        SCOPED_TRACE(c.name);
        server.SetHostile("/reply", c.how);
        HttpLimits limits{1000, 1000};
        // 64 KiB is far below what the endless case could send, so that transfer has to end at the
        // bound.
        limits.maxBodyBytes = 64 * 1024;
        std::string response;
        long code = -1;
        HttpGetToString("http://127.0.0.12/reply", response, code, limits);
        EXPECT_EQ(code, 0);
        // Back to normal before the next case sets its own fault on the same path.
        server.SetHostile("/reply", HttpPeer::Hostile::None);
    }
    // 32 MiB leaves ample room over the 64 KiB bound for bytes already in socket buffers when the
    // client lets go.
    EXPECT_LT(server.EndlessBytesSent(), 32u << 20) << "the endless body was let go at its bound";
}

TEST(HttpGetToString, ClosedPortGivesCodeZero)
{
    // Bind and close at once so that the port is known to be closed.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.11", &address.sin_addr);
    // The port field is still 0, so the system picks one; the socket never listens.
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    socklen_t length = sizeof(address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(probe);

    std::string response;
    long code = -1;
    // A failed connection also returns 0; only the code tells it from an answer.
    EXPECT_EQ(HttpGetToString("http://127.0.0.11:" + std::to_string(port) + "/", response, code), 0);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(response.empty());
}

} // namespace
