#pragma once
// Finding the configured control server that answers: the candidates from the
// settings and one ICMP echo each (with a process-wide retry budget). Tests
// replace the echo and the name resolver, so no probe leaves the machine.
#include "lumora/foundation/SettingsValues.h"
#include "platform/base/Icmp.h"

#include <functional>
#include <string>
#include <vector>

struct ServerCandidate {
    std::wstring address;
    // 0 for `IP`, 1-3 for `ReserveIP1`-`ReserveIP3`.
    int slot = 0;
};

// True when the address answered one echo.
using EchoFunction = std::function<bool(IPAddr address)>;
// True with the first IPv4 address of `host`.
using ResolveFunction = std::function<bool(const std::string& host, IPAddr& address)>;

// Null functions restore the system's echo and resolver.
void SetProbeFunctions(EchoFunction echo, ResolveFunction resolve);

// `IP`, then the reserve addresses that are set; none at all when `IP` is empty.
std::vector<ServerCandidate> BuildServerCandidates(const SettingsValues& values);

// The first candidate that answers, in list order; -1 when none does. UI thread.
int ProbeServerCandidates(const std::vector<ServerCandidate>& candidates);

// One echo with the system's ICMP echo: TTL 128, 32 bytes of 0x45, 1000 ms.
bool SystemEcho(IPAddr address);
