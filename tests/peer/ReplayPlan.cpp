/*
 * Reads a replay plan from a JSON file and checks it whole before it can be played. Load takes the
 * pace and the rounds, then passes each entry to StepOf, which picks one action from its keys. A
 * step of the wrong form is reported with its index, counted from 0.
 */
#include "tests/peer/ReplayPlan.h"

#include "tests/peer/PeerFiles.h"

#include <filesystem>
#include <stdexcept>

#include <json/json.h>

namespace {

ReplayStep StepOf(const Json::Value& entry, const std::string& folder, const std::string& where)
{
    if (!entry.isObject())
        throw std::runtime_error(where + ": a step must be an object");
    ReplayStep step;
    if (entry.isMember("reply")) {
        step.text = entry["reply"].asString();
        if (entry.isMember("file")) {
            step.text += ReadPeerPayload(folder + "/" + entry["file"].asString());
        }
    } else if (entry["drop"].asBool()) {
        step.action = ReplayAction::Drop;
    } else if (entry["reset"].asBool()) {
        step.action = ReplayAction::Reset;
    } else if (entry["awaitLink"].asBool()) {
        step.action = ReplayAction::AwaitLink;
    } else {
        // A flag that is present but false also ends here, such as {"drop": false}.
        throw std::runtime_error(where + ": a step needs \"reply\", \"drop\", \"reset\" or \"awaitLink\"");
    }
    return step;
}

} // namespace

ReplayPlan ReplayPlan::Load(const std::string& path)
{
    const Json::Value root = ReadPeerJsonObject(path);

    ReplayPlan plan;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    try {
        plan.paceMs = root.get("paceMs", 0).asInt();
        plan.rounds = root.get("rounds", 1).asInt();
        if (plan.paceMs < 0 || plan.rounds < 0)
            throw std::runtime_error(path + ": \"paceMs\" and \"rounds\" cannot be negative");
        int index = 0;
        // Without the ".", a plan path that names no folder would turn "a.json" into "/a.json".
        for (const Json::Value& entry : root["steps"])
            plan.steps.push_back(StepOf(entry, folder.empty() ? "." : folder, path + " step " + std::to_string(index++)));
    } catch (const Json::Exception& fault) {
        throw std::runtime_error(path + ": " + fault.what());
    }
    // With no steps and endless rounds, the player would loop without a pause and never see a
    // stop.
    if (plan.steps.empty())
        throw std::runtime_error(path + ": no steps");
    return plan;
}
