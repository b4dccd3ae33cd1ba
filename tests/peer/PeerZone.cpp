/*
 * Builds a zone from zone.json and the files it names, and can then rewrite its addresses for
 * another server. Load turns the encoder and rule entries into structs and throws at the first
 * that does not fit. MoveTo stores the new encoder addresses, then changes the page list as text
 * and the replies as parsed JSON. It finds the old server address by the address field, which must
 * therefore stay in step with the page text.
 */
#include "tests/peer/PeerZone.h"

#include "tests/peer/PeerFiles.h"

#include <stdexcept>
#include <utility>

#include <json/json.h>

namespace {

PeerAudience AudienceOf(const std::string& name, const std::string& where)
{
    // A reply without "to" reaches here as an empty name and goes to the sender.
    if (name.empty() || name == "sender")
        return PeerAudience::Sender;
    if (name == "all")
        return PeerAudience::All;
    if (name == "others")
        return PeerAudience::Others;
    throw std::runtime_error(where + ": unknown audience \"" + name + "\"");
}

PeerRule RuleOf(const Json::Value& entry, const std::string& folder, const std::string& where)
{
    if (!entry.isObject())
        throw std::runtime_error(where + ": a rule must be an object");
    PeerRule rule;
    if (entry.isMember("command")) {
        rule.command = entry["command"].asString();
    } else if (entry.isMember("prefix")) {
        rule.command = entry["prefix"].asString();
        rule.prefix = true;
    } else {
        throw std::runtime_error(where + ": a rule needs \"command\" or \"prefix\"");
    }
    // A rule without replies is kept: it still matches, and as the first match it keeps later
    // rules from answering.
    for (const Json::Value& item : entry["replies"]) {
        PeerReply reply;
        reply.text = item["text"].asString();
        if (item.isMember("file"))
            reply.text += ReadPeerPayload(folder + "/" + item["file"].asString());
        reply.to = AudienceOf(item["to"].asString(), where);
        rule.replies.push_back(std::move(reply));
    }
    return rule;
}

PeerEncoder EncoderOf(const Json::Value& entry, const std::string& where)
{
    // Checked with isString, as asString would also turn a number or null into text.
    if (!entry.isObject() || !entry["trueName"].isString() || !entry["address"].isString())
        throw std::runtime_error(where + ": an encoder needs \"trueName\" and \"address\"");
    return {entry["trueName"].asString(), entry["address"].asString()};
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again: "a" to "aa" at 0 resumes at 2.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// "//address" followed by "/", ":" or a closing quote, so that 127.0.0.1 never
// matches the start of 127.0.0.12.
void ReplaceHost(std::string& text, const std::string& from, const std::string& to)
{
    for (const char* after : {"/", ":", "\""})
        ReplaceAll(text, "//" + from + after, "//" + to + after);
}

// Gives every entry named after an encoder (by "trueName" or "name", at any
// depth) the encoder's address and no snapshot address; says whether anything
// changed.
bool PointEntriesAt(Json::Value& value, const std::vector<PeerEncoder>& encoders)
{
    bool changed = false;
    if (value.isArray()) {
        // The call stands before ||, since the other order would skip the remaining entries after
        // the first change.
        for (Json::Value& item : value)
            changed = PointEntriesAt(item, encoders) || changed;
        return changed;
    }
    if (!value.isObject())
        return false;
    const std::string name =
        value.isMember("trueName") ? value["trueName"].asString() : value.get("name", "").asString();
    for (const PeerEncoder& encoder : encoders) {
        if (encoder.trueName != name)
            continue;
        // Only keys the entry already has are changed; none is added.
        for (const char* key : {"ip", "ip4addr"}) {
            if (value.isMember(key)) {
                value[key] = encoder.address;
                changed = true;
            }
        }
        if (value.isMember("previewurl")) {
            value["previewurl"] = "";
            changed = true;
        }
    }
    for (const std::string& key : value.getMemberNames())
        if (value[key].isArray() || value[key].isObject())
            changed = PointEntriesAt(value[key], encoders) || changed;
    return changed;
}

// A reply whose payload is a device list gets the encoders' addresses; other
// replies keep their text.
void PointDevicesAt(std::string& text, const std::vector<PeerEncoder>& encoders)
{
    // The payload starts at the first bracket: for "list: [{}]" that is 6, and the 6 characters
    // before it are kept.
    const size_t start = text.find_first_of("[{");
    if (start == std::string::npos)
        return;
    Json::CharReaderBuilder builder;
    // Text behind the JSON value makes the parse fail, so such a reply stays whole instead of
    // losing its tail.
    builder["failIfExtra"] = true;
    Json::Value payload;
    std::string errors;
    std::istringstream input(text.substr(start));
    // An unchanged payload is not written back, as the writer would alter its spacing and key
    // order.
    if (!Json::parseFromStream(builder, input, &payload, &errors) || !PointEntriesAt(payload, encoders))
        return;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    text = text.substr(0, start) + Json::writeString(writer, payload);
}

} // namespace

void PeerZone::MoveTo(const std::string& serverAddress, const std::vector<std::string>& encoderAddresses)
{
    // Checked before anything changes, so a throw leaves the zone as it was.
    if (!encoderAddresses.empty() && encoderAddresses.size() != encoders.size())
        throw std::invalid_argument("the zone has " + std::to_string(encoders.size()) + " encoders, not " +
                                    std::to_string(encoderAddresses.size()));
    for (size_t i = 0; i < encoderAddresses.size(); ++i)
        encoders[i].address = encoderAddresses[i];
    // Must run before the address is overwritten: the old one is what it searches for, and a later
    // MoveTo starts from the new one.
    ReplaceHost(pagesJson, address, serverAddress);
    address = serverAddress;
    // Runs even without new encoder addresses; the replies then get those the encoders already
    // have.
    for (PeerRule& rule : rules)
        for (PeerReply& reply : rule.replies)
            PointDevicesAt(reply.text, encoders);
}

PeerZone PeerZone::Load(const std::string& folder)
{
    const std::string path = folder + "/zone.json";
    const Json::Value root = ReadPeerJsonObject(path);

    PeerZone zone;
    zone.folder = folder;
    try {
        zone.zoneId = root["zone"].asString();
        zone.password = root["password"].asString();
        if (root.isMember("pages"))
            zone.pagesJson = ReadPeerFile(folder + "/" + root["pages"].asString());
        if (root.isMember("logo"))
            zone.logoPng = ReadPeerFile(folder + "/" + root["logo"].asString());
        if (root.isMember("address"))
            zone.address = root["address"].asString();
        // Counts from 0, so an error about "encoder 2" means the third entry.
        int index = 0;
        for (const Json::Value& entry : root["encoders"])
            zone.encoders.push_back(EncoderOf(entry, path + " encoder " + std::to_string(index++)));
        index = 0;
        for (const Json::Value& entry : root["rules"])
            zone.rules.push_back(RuleOf(entry, folder, path + " rule " + std::to_string(index++)));
    } catch (const Json::Exception& fault) {
        throw std::runtime_error(path + ": " + fault.what());
    }
    return zone;
}
