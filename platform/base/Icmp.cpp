/*
 * Sends ICMP echo requests over a socket kept in a heap-allocated handle and waits for the
 * matching answer. IcmpCreateFile opens the socket and notes which kind it got, since that decides
 * how IcmpSendEcho parses and matches replies. IcmpSendEcho builds the packet, sends it, then
 * reads until the right reply comes or the time is up. Nothing here locks, so a handle serves one
 * echo at a time, and IcmpCloseHandle must come last.
 */
#include "platform/base/Icmp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

struct IcmpHandle {
    int fd = -1;
    // A raw socket's replies carry the IP header, and its id is ours to match.
    bool raw = false;
    // Number of the latest echo on this handle; it tells the current reply from a late one to an
    // earlier echo.
    uint16_t sequence = 0;
};

// The Internet checksum: big-endian 16-bit words are added, carries folded back in, and the sum
// inverted. For the words 0800 0000 0001 0001 the sum is 0802 and the result F7FD, returned in
// network order. An odd last byte counts as the high half of a word.
uint16_t Checksum(const unsigned char* data, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (length % 2 != 0)
        sum += static_cast<uint32_t>(data[length - 1] << 8);
    // Repeated because a fold can carry again.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return htons(static_cast<uint16_t>(~sum));
}

} // namespace

HANDLE IcmpCreateFile()
{
    auto* handle = new IcmpHandle;
    handle->fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (handle->fd < 0) {
        // Raw sockets usually need extra privileges, so this is tried only after the datagram
        // socket is refused.
        handle->fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        handle->raw = true;
    }
    if (handle->fd < 0) {
        delete handle;
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

BOOL IcmpCloseHandle(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return FALSE;
    auto* icmp = static_cast<IcmpHandle*>(handle);
    ::close(icmp->fd);
    delete icmp;
    return TRUE;
}

DWORD IcmpSendEcho(HANDLE handle, IPAddr destination, void* requestData, uint16_t requestSize,
                   IP_OPTION_INFORMATION* requestOptions, void* replyBuffer, DWORD replySize, DWORD timeoutMs)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || replyBuffer == nullptr ||
        replySize < sizeof(ICMP_ECHO_REPLY))
        return 0;
    auto* icmp = static_cast<IcmpHandle*>(handle);
    auto* reply = static_cast<ICMP_ECHO_REPLY*>(replyBuffer);
    std::memset(reply, 0, sizeof *reply);
    reply->Address = destination;
    // Set in advance, so that a failed send leaves a failure status in the reply.
    reply->Status = IP_GENERAL_FAILURE;
    if (requestOptions != nullptr && requestOptions->Ttl != 0) {
        const int ttl = requestOptions->Ttl;
        ::setsockopt(icmp->fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    }
    const uint16_t id = static_cast<uint16_t>(::getpid());
    const uint16_t sequence = ++icmp->sequence;
    // The vector starts zeroed, so a size given without data sends that many zero bytes.
    std::vector<unsigned char> packet(sizeof(icmphdr) + requestSize);
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.un.echo.id = htons(id);
    header.un.echo.sequence = htons(sequence);
    std::memcpy(packet.data(), &header, sizeof header);
    if (requestSize > 0 && requestData != nullptr)
        std::memcpy(packet.data() + sizeof header, requestData, requestSize);
    // The checksum field must still be zero while the sum is taken, which header{} ensures; the
    // result is patched in afterwards.
    const uint16_t sum = Checksum(packet.data(), packet.size());
    std::memcpy(packet.data() + offsetof(icmphdr, checksum), &sum, sizeof sum);

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = destination;
    const auto start = std::chrono::steady_clock::now();
    if (::sendto(icmp->fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target) < 0)
        return 0;
    for (;;) {
        // The time spent is worked out anew each round, so unrelated packets cannot extend the
        // wait: after 300 of 1000 ms, poll gets 700. A timeout of 0 gives up right after sending.
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        if (spent >= static_cast<long long>(timeoutMs)) {
            reply->Status = IP_REQ_TIMED_OUT;
            return 0;
        }
        pollfd wait{icmp->fd, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(timeoutMs - spent)) <= 0)
            continue;
        unsigned char answer[1500];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t length =
            ::recvfrom(icmp->fd, answer, sizeof answer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Other hosts' packets may arrive here too, so they are dropped and the wait goes on.
        if (length <= 0 || from.sin_addr.s_addr != destination)
            continue;
        size_t offset = 0;
        // The low four bits of the first IP byte give the header length in 32-bit words: 0x45
        // means 5 * 4 = 20 bytes.
        if (icmp->raw)
            offset = static_cast<size_t>(answer[0] & 0x0F) * 4;
        // Guards the header copy below and keeps the dataLength subtraction from wrapping.
        if (static_cast<size_t>(length) < offset + sizeof(icmphdr))
            continue;
        icmphdr got{};
        std::memcpy(&got, answer + offset, sizeof got);
        // A datagram socket's id is the kernel's; only the raw socket's id is ours.
        if (got.type != ICMP_ECHOREPLY || ntohs(got.un.echo.sequence) != sequence ||
            (icmp->raw && ntohs(got.un.echo.id) != id))
            continue;
        const size_t dataLength = static_cast<size_t>(length) - offset - sizeof got;
        // Cannot wrap, as replySize was checked against the structure at the top.
        const size_t room = replySize - sizeof *reply;
        const size_t copied = dataLength < room ? dataLength : room;
        unsigned char* data = static_cast<unsigned char*>(replyBuffer) + sizeof *reply;
        std::memcpy(data, answer + offset + sizeof got, copied);
        reply->Status = IP_SUCCESS;
        reply->RoundTripTime = static_cast<ULONG>(spent);
        reply->DataSize = static_cast<uint16_t>(copied);
        // Points into the caller's own buffer, so it is valid only as long as that buffer.
        reply->Data = data;
        if (requestOptions != nullptr)
            reply->Options.Ttl = requestOptions->Ttl;
        return 1;
    }
}
