// The HTTP client's reply reader: the input is what the server answers on a real
// loopback connection; the status, field and line readers then run over it.
#include "lumora/dataop/HttpSocket.h"

#include <algorithm>
#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One thread plays both ends: it connects, accepts, queues the whole reply and closes the sending
// side before the client reads anything. The readers then run in a fixed order of status, fields,
// lines and remaining body. The listener is kept for the whole process, while each input gets a
// new connection.
constexpr char kAddress[] = "127.0.0.79";
// Nobody reads while the blocking send runs, so the reply is kept small.
constexpr size_t kMaxReply = 8192;

int Listener()
{
    // Bound once, on first use; a failure aborts, since no input could be tested without it.
    static const int listener = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(80);
        inet_pton(AF_INET, kAddress, &where.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(fd, 4) != 0)
            std::abort();
        return fd;
    }();
    return listener;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int listener = Listener();
    CHttpSocket client;
    client.Init();
    if (!client.Socket() || !client.Connect(kAddress, 80))
        std::abort();
    const int server = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ::send(server, data, std::min(size, kMaxReply), MSG_NOSIGNAL);
    ::shutdown(server, SHUT_WR);

    long length = 0;
    client.FormatRequestHeader(kAddress, "/", length);
    client.SendRequest();
    client.GetServerState();
    char value[64];
    char tiny[2];
    for (const char* name : {"Content-Length", "Content-Type", "HTTP", "\r\n", ""}) {
        client.GetField(name, value, sizeof value);
        // Two bytes force the reader to deal with values that do not fit.
        client.GetField(name, tiny, sizeof tiny);
    }
    char line[16];
    // Ends only on a negative result; longer lines meet a 16-byte buffer.
    while (client.GetResponseLine(line, sizeof line) >= 0) {
    }
    char body[1024];
    while (client.Receive(body, sizeof body) > 0) {
    }
    client.CloseSocket();
    ::close(server);
    return 0;
}
