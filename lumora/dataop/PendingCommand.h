#pragma once
// A command line of this client that waits for the server's echo of it.
#include <cstdint>
#include <string>

struct PendingCommand {
    std::string Text;   // the line without its line end
    int64_t SentAt = 0; // local wall-clock milliseconds
};
