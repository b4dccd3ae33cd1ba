/*
 * Sends ICMP echoes to the configured addresses and picks the first one that answers.
 * BuildServerCandidates makes the list, ProbeServerCandidates walks it, and EchoOnce turns an
 * address into an IPv4 number, through g_resolve when it is not dotted, before calling g_echo.
 * SetProbeFunctions swaps those two and affects only the echoes sent after it.
 */
#include "tarn/ServerProbe.h"

#include "lumora/foundation/TextHelpers.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace tarn {
// Shared by every probe of the process and never restored.
int EchoRetryBudget = 3;
} // namespace tarn

namespace {

bool SystemResolve(const std::string& host, IPAddr& address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    // Network byte order, as inet_pton also gives in EchoOnce, so g_echo gets the same form either
    // way.
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return true;
}

EchoFunction g_echo = SystemEcho;
ResolveFunction g_resolve = SystemResolve;

bool EchoOnce(const std::wstring& address)
{
    const std::string host = WideToAnsi(address);
    in_addr parsed{};
    IPAddr target = 0;
    if (::inet_pton(AF_INET, host.c_str(), &parsed) == 1)
        target = parsed.s_addr;
    else if (!g_resolve(host, target))
        return false;
    return g_echo(target);
}

} // namespace

bool SystemEcho(IPAddr address)
{
    HANDLE handle = IcmpCreateFile();
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    IP_OPTION_INFORMATION options{};
    options.Ttl = 128;
    unsigned char request[32];
    std::memset(request, 0x45, sizeof request);
    alignas(ICMP_ECHO_REPLY) unsigned char reply[60];
    const DWORD count = IcmpSendEcho(handle, address, request, sizeof request, &options, reply, sizeof reply, 1000);
    IcmpCloseHandle(handle);
    // A reply can also report a failure, so the count alone does not prove an answer.
    return count > 0 && reinterpret_cast<ICMP_ECHO_REPLY*>(reply)->Status == IP_SUCCESS;
}

void SetProbeFunctions(EchoFunction echo, ResolveFunction resolve)
{
    g_echo = echo ? std::move(echo) : EchoFunction(SystemEcho);
    g_resolve = resolve ? std::move(resolve) : ResolveFunction(SystemResolve);
}

std::vector<ServerCandidate> BuildServerCandidates(const SettingsValues& values)
{
    std::vector<ServerCandidate> candidates;
    if (values.IP.empty())
        return candidates;
    candidates.push_back({values.IP, 0});
    const std::wstring* reserves[] = {&values.ReserveIP1, &values.ReserveIP2, &values.ReserveIP3};
    // The slot keeps the setting's number: with ReserveIP1 empty and ReserveIP2 set, the second
    // entry has slot 2.
    for (int slot = 1; slot <= 3; ++slot)
        if (!reserves[slot - 1]->empty())
            candidates.push_back({*reserves[slot - 1], slot});
    return candidates;
}

// The result is an index into the list, not a slot.
int ProbeServerCandidates(const std::vector<ServerCandidate>& candidates)
{
    for (size_t i = 0; i < candidates.size(); ++i) {
        for (;;) {
            if (EchoOnce(candidates[i].address))
                return static_cast<int>(i);
            // With 3 left, a silent candidate gets four echoes; once the budget is spent, each
            // later one gets a single echo.
            if (tarn::EchoRetryBudget-- <= 0)
                break;
        }
    }
    return -1;
}
