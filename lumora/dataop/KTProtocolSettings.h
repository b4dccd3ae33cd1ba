#pragma once
// Values of the binary protocol that belong to the installation rather than the
// code, read from binary_protocol.ini in the program's folder.
#include <string>

// The 16 bytes every log-in request ends with; empty when the file gives none.
std::string GetBinaryLoginToken();
// Sent as user and as password when the project store has none.
std::string GetBinaryDefaultLoginWord();
