#include "tests/peer/PeerZone.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <json/json.h>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A payload file ends the reply; its final line end would only add a blank line.
std::string ReadPayload(const std::string& path)
{
    std::string text = ReadFile(path);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

PeerAudience AudienceOf(const std::string& name, const std::string& where)
{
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
    for (const Json::Value& item : entry["replies"]) {
        PeerReply reply;
        reply.text = item["text"].asString();
        if (item.isMember("file"))
            reply.text += ReadPayload(folder + "/" + item["file"].asString());
        reply.to = AudienceOf(item["to"].asString(), where);
        rule.replies.push_back(std::move(reply));
    }
    return rule;
}

} // namespace

PeerZone PeerZone::Load(const std::string& folder)
{
    const std::string path = folder + "/zone.json";
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream text(ReadFile(path));
    if (!Json::parseFromStream(builder, text, &root, &errors) || !root.isObject())
        throw std::runtime_error(path + ": " + (errors.empty() ? "not a JSON object" : errors));

    PeerZone zone;
    zone.folder = folder;
    try {
        zone.zoneId = root["zone"].asString();
        zone.password = root["password"].asString();
        if (root.isMember("pages"))
            zone.pagesJson = ReadFile(folder + "/" + root["pages"].asString());
        if (root.isMember("logo"))
            zone.logoPng = ReadFile(folder + "/" + root["logo"].asString());
        int index = 0;
        for (const Json::Value& entry : root["rules"])
            zone.rules.push_back(RuleOf(entry, folder, path + " rule " + std::to_string(index++)));
    } catch (const Json::Exception& fault) {
        throw std::runtime_error(path + ": " + fault.what());
    }
    return zone;
}
