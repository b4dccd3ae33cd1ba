#pragma once
// Connects the console's text client to a test control server on `address`,
// without the connect's settle pauses: the test server is ready at once.
// Header only: the test server's library does not link the console.
#include "lumora/dataop/LWNetClient.h"
#include "tests/peer/TextPeer.h"

// ConnectServer's result.
inline int ConnectClientToPeer(const wchar_t* address)
{
    CLWNetClient* client = CLWNetClient::GetInstance();
    client->ServerAddress = address;
    client->ServerPort = TextPeer::kPort;
    NetTimings timings;
    timings.ConnectSettle = 0;
    timings.ServerSettle = 0;
    client->SetTimings(timings);
    return client->ConnectServer();
}
