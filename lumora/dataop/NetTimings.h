#pragma once
// The clocks of a protocol client. Tests shorten them so that silence, keep-alive
// and reconnection can be watched in seconds; the program uses the defaults.
#include "platform/base/WinTypes.h"

struct NetTimings {
    DWORD SilenceLimit = 30000;     // no reception for longer drops the link
    DWORD KeepAliveInterval = 10000; // silence after which the keep-alive is queued
    DWORD PollCycle = 50;            // longest wait of one receive cycle
    DWORD ConnectWait = 2000;        // how long a connect may take
    DWORD ConnectSettle = 300;       // pause after a successful connect
    DWORD ReconnectPause = 1000;     // pause between two reconnect attempts
    DWORD ServerSettle = 500;        // pause of the text client's connect operation
};
