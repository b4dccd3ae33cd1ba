#pragma once
// How the test control server answers a command line: the first rule whose command
// equals the line (or, for a prefix rule, starts it) sends its replies in order.
#include <string>
#include <vector>

enum class PeerAudience { Sender, All, Others };

struct PeerReply {
    // "{line}" stands for the command line that was answered.
    std::string text;
    PeerAudience to = PeerAudience::Sender;
};

struct PeerRule {
    std::string command;
    bool prefix = false;
    std::vector<PeerReply> replies;

    bool Matches(const std::string& line) const
    {
        return prefix ? line.compare(0, command.size(), command) == 0 : line == command;
    }
};
