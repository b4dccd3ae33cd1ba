#pragma once
// Socket helpers shared by the servers of the test control server.
#include <cstddef>
#include <cstdint>
#include <string>

// A listening TCP socket on address:port, or -1.
int ListenOn(const std::string& address, int port);
// Writes everything unless the connection fails.
bool SendAll(int fd, const char* data, size_t length);
bool SendAll(int fd, const std::string& bytes);
// Milliseconds of the steady clock that GetTickCount also reads.
uint64_t PeerNowMs();
