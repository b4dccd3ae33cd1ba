#pragma once
// ICMP echo as the system's echo helper offers it. A handle is an unprivileged
// datagram ICMP socket where the system allows one, else a raw ICMP socket where
// the process may open one, else INVALID_HANDLE_VALUE (every echo then unanswered).
#include "platform/base/WinTypes.h"

// An IPv4 address in network byte order.
using IPAddr = uint32_t;

struct IP_OPTION_INFORMATION {
    unsigned char Ttl;
    unsigned char Tos;
    unsigned char Flags;
    unsigned char OptionsSize;
    unsigned char* OptionsData;
};

struct ICMP_ECHO_REPLY {
    IPAddr Address;
    // 0 when the echo was answered.
    ULONG Status;
    ULONG RoundTripTime;
    uint16_t DataSize;
    uint16_t Reserved;
    void* Data;
    IP_OPTION_INFORMATION Options;
};

constexpr ULONG IP_SUCCESS = 0;
constexpr ULONG IP_REQ_TIMED_OUT = 11010;
constexpr ULONG IP_GENERAL_FAILURE = 11050;

HANDLE IcmpCreateFile();
BOOL IcmpCloseHandle(HANDLE handle);
// Sends one echo and waits up to `timeoutMs` for its reply; returns the number of
// replies written to `replyBuffer` (0 or 1). The buffer gets one ICMP_ECHO_REPLY
// followed by as much of the echoed data as fits.
DWORD IcmpSendEcho(HANDLE handle, IPAddr destination, void* requestData, uint16_t requestSize,
                   IP_OPTION_INFORMATION* requestOptions, void* replyBuffer, DWORD replySize, DWORD timeoutMs);
