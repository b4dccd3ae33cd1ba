/*
 * Builds the device list and the zone list of a large zone as JSON text and puts them into the
 * zone's reply rules. Both lists take their names from ManyEncoderName, so each transmitter in the
 * zone also has a device entry.
 */
#include "tests/peer/ManyEncoderZone.h"

#include <vector>

namespace {

// Puts `text` first among the replies to `command`, in place of the zone's own rule.
void ReplaceRule(PeerZone& zone, const std::string& command, bool prefix, const std::string& text)
{
    // Goes by the command text alone, so exact and prefix rules for it are both removed and no
    // older reply remains.
    std::erase_if(zone.rules, [&](const PeerRule& rule) { return rule.command == command; });
    PeerRule rule;
    rule.command = command;
    rule.prefix = prefix;
    rule.replies.push_back({text});
    zone.rules.insert(zone.rules.begin(), rule);
}

} // namespace

std::string ManyEncoderName(int index)
{
    return index == 0 ? "Enc1" : "Big" + std::to_string(index);
}

void ServeManyEncoders(PeerZone& zone, int count, const std::string& firstAddress, const std::string& otherAddress,
                       int offlineIndex)
{
    std::string devices;
    std::string zoneTx;
    // With count 3 and offlineIndex 1 this gives Enc1 online at firstAddress, Big1 offline and
    // Big2 online at otherAddress, with sequences 1 to 3.
    for (int i = 0; i < count; ++i) {
        const std::string name = ManyEncoderName(i);
        const std::string separator = i == 0 ? "" : ", ";
        devices += separator + "{\"deviceType\": \"Transmitter\", \"trueName\": \"" + name +
                   "\", \"aliasName\": \"\", \"ip\": \"" + (i == 0 ? firstAddress : otherAddress) +
                   "\", \"online\": " + (i == offlineIndex ? "false" : "true") +
                   ", \"sequence\": " + std::to_string(i + 1) + ", \"previewurl\": \"\"}";
        zoneTx += separator + "{\"trueName\": \"" + name + "\"}";
    }
    ReplaceRule(zone, "config get devicejsonstring", false, "device json string:\r\n[" + devices + "]");
    ReplaceRule(zone, "zone get ", true,
                "zone json string:\r\n[{\"name\": \"Lobby\", \"rx\": [], \"mrx\": [], \"videowall\": [], \"tx\": [" +
                    zoneTx + "]}]");
}
