/*
 * Exercises CHttpSocket from the formatted request to the last body byte, mostly against a
 * LoopbackHttpServer whose handler plays the peer. The working order is Init, Socket, Connect,
 * FormatRequestHeader, SendRequest, and then the calls that read the response. The response header
 * is kept inside the client and can be asked for repeatedly, while Receive hands out what follows
 * it on the link. The tests pin down return values closely, since they differ per method: 1 or 0
 * for success or failure, counts for reads, and negative values for errors.
 */
#include "lumora/dataop/HttpSocket.h"

#include "tests/dataop_preview/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>

#include <sys/socket.h>

namespace {

constexpr char kAddress[] = "127.0.0.60";

// Content-Length announces 1234 bytes although the tests send four or none after it, so a client
// that trusted this number would wait for more. X-Empty covers a field with no value.
const std::string kNotFound = "HTTP/1.1 404 Not Found\r\n"
                              "Server: peer\r\n"
                              "Content-Length: 1234\r\n"
                              "X-Empty:\r\n"
                              "\r\n";

// Spells the request out independently of the client, with no space after the colons, so that a
// changed byte or field order shows up in the comparison.
std::string RequestFor(const char* host, const char* path)
{
    return std::string("GET ") + path + " HTTP/1.1\r\nAccept:*/*\r\nUser-Agent:Rcftu19049013\r\nHost:" + host +
           "\r\nCache-Control:no-cache\r\n\r\n";
}

// Connects a fresh client to the server at kAddress and sends the standard request.
void ConnectAndSend(CHttpSocket& client, const char* path)
{
    // A failed ASSERT leaves this helper only; the calling test runs on and will report follow-up
    // failures.
    client.Init();
    ASSERT_EQ(client.Socket(), 1);
    ASSERT_EQ(client.Connect(kAddress, 8080), 1);
    long length = 0;
    client.FormatRequestHeader(kAddress, path, length);
    ASSERT_EQ(client.SendRequest(), 1);
}

} // namespace

TEST(HttpSocket, FormatsTheRequestHeaderByteForByte)
{
    CHttpSocket client;
    client.Init();
    long length = 0;
    const char* text = client.FormatRequestHeader("10.0.0.5", "/stream", length);
    EXPECT_EQ(std::string(text), RequestFor("10.0.0.5", "/stream"));
    EXPECT_EQ(length, 101);

    char copy[16] = {};
    // A buffer that is too short gets the first part of the header, and the return value is the
    // number of bytes copied, not the full length.
    EXPECT_EQ(client.GetRequestHeader(copy, 10), 10);
    EXPECT_EQ(std::string(copy, 10), "GET /strea");
    char whole[200] = {};
    EXPECT_EQ(client.GetRequestHeader(whole, sizeof whole), 101);
}

TEST(HttpSocket, TalksToAServerOnPortEightyAndReadsTheReply)
{
    // The server closes the connection when this handler returns, which is what later makes
    // Receive give 0.
    LoopbackHttpServer server(kAddress, [](int fd, const std::string&) {
        LoopbackHttpServer::SendAll(fd, kNotFound + "body");
    });
    CHttpSocket client;
    ConnectAndSend(client, "/customization/logoforwindows.png");
    EXPECT_EQ(client.GetPort(), 8080);
    EXPECT_STREQ(client.GetHostAddress(), kAddress);
    EXPECT_EQ(client.Socket(), 0) << "a connected object creates no second socket";

    // Header and body leave the server in one send, yet the header must stop after the blank line
    // and leave "body" for Receive.
    int length = 0;
    const char* header = client.GetResponseHeader(length);
    EXPECT_EQ(std::string(header, static_cast<size_t>(length)), kNotFound);
    EXPECT_EQ(client.GetServerState(), 404);

    char value[64] = {};
    EXPECT_EQ(client.GetField("Content-Length", value, sizeof value), 4);
    EXPECT_STREQ(value, "1234");
    EXPECT_EQ(client.GetField("Server", value, sizeof value), 4);
    EXPECT_STREQ(value, "peer");
    EXPECT_EQ(client.GetField("Location", value, sizeof value), -1);
    EXPECT_EQ(client.GetField(nullptr, value, sizeof value), -1);
    // A field without a value reports a negative result like a missing one, and it also clears the
    // "peer" left in the buffer by the earlier call.
    EXPECT_LT(client.GetField("X-Empty", value, sizeof value), 0);
    EXPECT_STREQ(value, "");
    // "1234" needs five bytes with its terminator, one more than there is. The x filling proves
    // that the refusal itself writes the empty string.
    char tiny[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(client.GetField("Content-Length", tiny, sizeof tiny), -1) << "a value that does not fit is refused";
    EXPECT_EQ(tiny[0], '\0');

    char body[16] = {};
    EXPECT_EQ(client.Receive(body, sizeof body), 4);
    EXPECT_EQ(std::string(body, 4), "body");
    EXPECT_EQ(client.Receive(body, sizeof body), 0) << "the peer closed";
    EXPECT_EQ(client.CloseSocket(), 1);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.Receive(body, sizeof body), 0);

    // The server records a request before it runs the handler, so the entry is there once the
    // reply has been read.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], RequestFor(kAddress, "/customization/logoforwindows.png"));
}

TEST(HttpSocket, ResponseLinesRunToTheEndAndStartAgain)
{
    LoopbackHttpServer server(kAddress, [](int fd, const std::string&) { LoopbackHttpServer::SendAll(fd, kNotFound); });
    CHttpSocket client;
    ConnectAndSend(client, "/");
    const char* expected[] = {"HTTP/1.1 404 Not Found\r\n", "Server: peer\r\n", "Content-Length: 1234\r\n",
                              "X-Empty:\r\n", "\r\n"};
    // The -1 after the last line also rewinds, so the second pass must give the same five lines.
    // Lines keep their line ends, and the blank line comes back as a line of two characters.
    for (int pass = 0; pass < 2; ++pass) {
        for (const char* line : expected) {
            char buffer[64] = {};
            const int count = client.GetResponseLine(buffer, sizeof buffer);
            // A negative count would turn into a huge size_t; clamping it to 0 makes an error show
            // as an unequal string.
            EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max(count, 0))), line);
        }
        char buffer[64];
        EXPECT_EQ(client.GetResponseLine(buffer, sizeof buffer), -1);
    }
    // The -1 that ended the second pass has rewound the reading, so this starts at the status
    // line. The five bytes fill the buffer without room for a terminator, hence the explicit
    // length below.
    char small[5] = {};
    EXPECT_EQ(client.GetResponseLine(small, sizeof small), 5) << "a line longer than the buffer is given in pieces";
    EXPECT_EQ(std::string(small, 5), "HTTP/");
    client.CloseSocket();
}

TEST(HttpSocket, ASecondRequestLeavesTheNewHeaderInTheSocket)
{
    // The handler uses both replies by reference on a worker thread. Declared before the server,
    // they outlive it, and its destructor joins that thread.
    const std::string first = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
    const std::string second = "HTTP/1.1 503 Busy\r\n\r\n";
    LoopbackHttpServer server(kAddress, [&](int fd, const std::string&) {
        LoopbackHttpServer::SendAll(fd, first);
        // Waits for the second request, so the 503 bytes cannot arrive while the client is still
        // reading the first header.
        char scratch[512];
        ::recv(fd, scratch, sizeof scratch, 0);
        LoopbackHttpServer::SendAll(fd, second);
    });
    CHttpSocket client;
    ConnectAndSend(client, "/a");
    EXPECT_EQ(client.GetServerState(), 200);
    EXPECT_EQ(client.SendRequest(), 1);
    int length = 0;
    const char* header = client.GetResponseHeader(length);
    // The header of the first reply stays in place after the second request, so the state is still
    // 200 and the 503 header comes out of Receive as plain bytes.
    EXPECT_EQ(std::string(header, static_cast<size_t>(length)), first);
    EXPECT_EQ(client.GetServerState(), 200);

    std::string unread(second.size(), '\0');
    EXPECT_EQ(client.Receive(unread.data(), static_cast<long>(unread.size())), static_cast<long>(second.size()));
    EXPECT_EQ(unread, second);
    client.CloseSocket();
}

TEST(HttpSocket, AReceiveTimeOutEndsAStalledRead)
{
    // The server holds the link open and silent until the client has given up: an
    // end of the link would end the read as well, but with no time-out.
    std::promise<void> gaveUp;
    // std::function needs a copyable callable, so the future is turned into a shared one before it
    // is captured.
    LoopbackHttpServer server(kAddress, [held = gaveUp.get_future().share()](int fd, const std::string&) {
        LoopbackHttpServer::SendAll(fd, "HTTP/1.1 200 OK\r\n\r\n");
        // The limit matters when an ASSERT leaves the test early: the server's destructor joins
        // this worker before the promise is destroyed, and would otherwise wait forever.
        held.wait_for(std::chrono::seconds(20));
    });
    CHttpSocket client;
    client.Init();
    ASSERT_EQ(client.Socket(), 1);
    ASSERT_EQ(client.Connect(kAddress, 80), 1);
    EXPECT_EQ(client.SetTimeout(200, 0), 1);
    EXPECT_EQ(client.SetTimeout(200, 1), 1);
    long length = 0;
    client.FormatRequestHeader(kAddress, "/slow", length);
    ASSERT_EQ(client.SendRequest(nullptr, length), 1);
    char body[16];
    // A time-out gives a negative count, whereas a closed link gives 0. The response header that
    // did arrive is not handed out as body.
    EXPECT_LT(client.Receive(body, sizeof body), 0);
    gaveUp.set_value();
    client.CloseSocket();
}

TEST(HttpSocket, FailedConnectionsCloseTheSocket)
{
    CHttpSocket client;
    client.Init();
    ASSERT_EQ(client.Socket(), 1);
    EXPECT_EQ(client.Connect(nullptr, 80), 0);
    EXPECT_EQ(client.Connect("", 80), 0) << "a name that cannot be looked up";
    EXPECT_EQ(client.Connect("127.0.0.61", 80), 0) << "nobody listens there";
    // A failed connect leaves no usable handle. From here on the calls must report their failure
    // values instead of using a dead socket, and CloseSocket still returns 1.
    EXPECT_EQ(client.GetSocketHandle(), CHttpSocket::kNoSocket);
    EXPECT_EQ(client.Connect("127.0.0.61", 80), 0) << "another attempt needs a new socket";
    EXPECT_EQ(client.SendRequest(), 0);
    EXPECT_EQ(client.GetServerState(), -1);
    char value[8];
    EXPECT_EQ(client.GetField("Server", value, sizeof value), -1);
    EXPECT_EQ(client.CloseSocket(), 1);
}
