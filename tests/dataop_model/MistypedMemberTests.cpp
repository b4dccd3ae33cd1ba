// Every member of every sample-zone list is given each wrong type in turn. No reader
// may throw, and a parse that stops at one element keeps the records of the elements
// before it.
#include "ModelFixtures.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/JsonReaders.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using Load = std::function<std::vector<std::string>(const std::string& json)>;

// Each loader has the same shape: a new model, one list loaded, and the names of the resulting
// records in the order the model gives them. The checks below compare just these names.
std::vector<std::string> LoadDevices(const std::string& json)
{
    CJsonDataManager model;
    model.SetDeviceJson(json.c_str());
    std::vector<std::string> names;
    std::vector<CLMDeviceRX> receivers;
    model.GetReceiversByName(nullptr, receivers);
    for (const CLMDeviceRX& receiver : receivers)
        names.push_back(receiver.trueName);
    return names;
}

// Callers name the record type themselves, as in Keys<CSceneInfo>. Without it the compiler would
// have to deduce the type from a lambda for the std::function parameter, which it cannot do.
template <typename Record>
std::vector<std::string> Keys(const std::vector<std::shared_ptr<Record>>& records,
                              std::function<std::string(const Record&)> key)
{
    std::vector<std::string> names;
    for (const auto& record : records)
        names.push_back(key(*record));
    return names;
}

std::vector<std::string> LoadScenes(const std::string& json)
{
    CJsonDataManager model;
    model.SetSceneJson(json.c_str());
    std::vector<CJsonDataManager::ScenePtr> scenes;
    model.GetScenesByName(nullptr, scenes);
    return Keys<CSceneInfo>(scenes, [](const CSceneInfo& scene) { return scene.name; });
}

std::vector<std::string> LoadMScenes(const std::string& json)
{
    CJsonDataManager model;
    model.SetMSceneJson(json.c_str());
    std::vector<CJsonDataManager::MScenePtr> mscenes;
    // The query appends, so one vector collects both kinds of both devices. The result is
    // therefore ordered by device and kind and not by place in the list.
    for (const char* device : {"MV-1", "MV-2"}) {
        model.GetMScenesOfDevice(device, e_DevKind_MSceneTile, mscenes);
        model.GetMScenesOfDevice(device, e_DevKind_MSceneOverlay, mscenes);
    }
    return Keys<CMSceneInfo>(mscenes, [](const CMSceneInfo& scene) {
        // Device and kind before the colon act as the tag for KeepsPrefix, so the layouts of one
        // device and kind are compared among themselves.
        return scene.deviceName + std::to_string(scene.kind) + ":" + scene.layoutName;
    });
}

std::vector<std::string> LoadVScenes(const std::string& json)
{
    CJsonDataManager model;
    model.SetVSceneJson(json.c_str());
    std::vector<CJsonDataManager::VScenePtr> vscenes;
    // The loader asks for one wall. A fault that changes an element's wall name takes its records
    // out of this result, which the prefix check allows for elements from the changed one on.
    model.GetVScenesOfWall("VW1", vscenes);
    return Keys<CVSceneInfo>(vscenes, [](const CVSceneInfo& scene) { return scene.name; });
}

std::vector<std::string> LoadFScenes(const std::string& json)
{
    CJsonDataManager model;
    model.SetFSceneJson(json.c_str());
    std::vector<CJsonDataManager::FScenePtr> fscenes;
    model.GetFScenesOfWall("Hall", fscenes);
    return Keys<CFSceneInfo>(fscenes, [](const CFSceneInfo& scene) { return scene.sceneId; });
}

std::vector<std::string> LoadZone(const std::string& json)
{
    CJsonDataManager model;
    model.SetZoneJson(json.c_str(), "Lobby");
    // The four zone lists are read directly and not through a getter, so the lock has to be held
    // until the names are copied out.
    CriticalSectionLock lock(model.ZoneLock);
    std::vector<std::string> names;
    // One zone element can add to several lists. Joined end to end, a new rx name would push the
    // tx names back, so each name gets its list's tag and the lists are compared one by one.
    for (const auto& [tag, list] : {std::pair{"rx:", &model.ZoneRx}, std::pair{"tx:", &model.ZoneTx},
                                    std::pair{"mrx:", &model.ZoneMrx}, std::pair{"videowall:", &model.ZoneVideowall}}) {
        for (const std::string& name : *list)
            names.push_back(tag + name);
    }
    return names;
}

// 3000000000 is a number but too large for a 32-bit int. Some of these values have the right type
// for some members, such as text for a name, so the checks do not expect a record to be lost.
const Json::Value kWrongValues[] = {
    Json::Value("text"), Json::Value(3000000000.0), Json::Value(-7), Json::Value(true), Json::Value(),
    Json::Value(Json::arrayValue), Json::Value(Json::objectValue),
    [] {
        // A filled array and a filled object stand beside the empty ones because a reader may
        // convert an empty one to a default and fail on a filled one.
        Json::Value list(Json::arrayValue);
        list.append("x");
        return list;
    }(),
    [] {
        Json::Value object(Json::objectValue);
        object["name"] = 1;
        return object;
    }(),
};

// Calls visit with a pointer to every value below root (not root itself).
void ForEachValue(Json::Value& value, const std::function<void(Json::Value&)>& visit)
{
    if (!value.isArray() && !value.isObject())
        return;
    for (Json::Value& child : value) {
        // The visit comes before the descent, so a value replaced by the visit is walked in its
        // new form. The numbering up to and including that value is the same as in an unchanged
        // walk.
        visit(child);
        ForEachValue(child, visit);
    }
}

// Names may carry a tag ("tag:name") for lists that fill side by side; each tag's
// names in prefix must begin that tag's names in whole.
bool KeepsPrefix(const std::vector<std::string>& prefix, const std::vector<std::string>& whole)
{
    // Without a colon find gives npos, and npos + 1 wraps to 0, so the tag is empty and all
    // untagged names form one group.
    const auto tagOf = [](const std::string& name) { return name.substr(0, name.find(':') + 1); };
    std::map<std::string, std::vector<std::string>> prefixByTag;
    std::map<std::string, std::vector<std::string>> wholeByTag;
    for (const std::string& name : prefix)
        prefixByTag[tagOf(name)].push_back(name);
    for (const std::string& name : whole)
        wholeByTag[tagOf(name)].push_back(name);
    for (const auto& [tag, names] : prefixByTag) {
        // A tag that whole does not have gives an empty list here, and the size test then fails as
        // it should.
        const std::vector<std::string>& all = wholeByTag[tag];
        // The size has to be compared first: std::equal with three iterators reads as many names
        // from all as names holds.
        if (names.size() > all.size() || !std::equal(names.begin(), names.end(), all.begin()))
            return false;
    }
    return true;
}

// Replaces one member of one element at a time with each wrong value, loads the changed list, and
// checks that nothing is thrown and that the names from the elements before it still come first.
void CheckEveryMemberMistyped(const char* fixture, const Load& load)
{
    Json::Value original;
    ASSERT_TRUE(ParseJsonText(ReadModelFixture(fixture).c_str(), original)) << fixture;
    ASSERT_TRUE(original.isArray()) << fixture;
    const Json::StreamWriterBuilder writer;
    const std::vector<std::string> whole = load(Json::writeString(writer, original));
    // If the untouched fixture gave no names, the prefix checks below would hold without proving
    // anything.
    ASSERT_FALSE(whole.empty()) << fixture;

    int variants = 0;
    for (Json::ArrayIndex element = 0; element < original.size(); ++element) {
        // What the elements before this one give on their own must survive any fault in it.
        Json::Value prefix(Json::arrayValue);
        for (Json::ArrayIndex i = 0; i < element; ++i)
            prefix.append(original[i]);
        const std::vector<std::string> kept = load(Json::writeString(writer, prefix));

        size_t memberCount = 0;
        // A copy, because ForEachValue takes a value it may change, and this walk is just for
        // counting.
        Json::Value counting = original[element];
        ForEachValue(counting, [&](Json::Value&) { ++memberCount; });
        for (size_t member = 0; member < memberCount; ++member) {
            for (const Json::Value& wrong : kWrongValues) {
                // Starts from the untouched list each time, so a variant holds exactly one fault.
                Json::Value changed = original;
                size_t index = 0;
                ForEachValue(changed[element], [&](Json::Value& value) {
                    // The count runs on into the children of the value just put in, but it is past
                    // member by then, so no second value is replaced.
                    if (index++ == member)
                        value = wrong;
                });
                std::vector<std::string> names;
                // If the load throws, names stays empty, and the prefix check then fails too
                // wherever earlier elements gave names.
                EXPECT_NO_THROW(names = load(Json::writeString(writer, changed)));
                EXPECT_TRUE(KeepsPrefix(kept, names)) << fixture << " element " << element << " member " << member;
                ++variants;
            }
        }
    }
    // Fails if the loops made no variant at all, for instance when the elements have no members.
    EXPECT_GT(variants, 0);
}

TEST(MistypedMembers, DeviceList) { CheckEveryMemberMistyped("devices.json", LoadDevices); }
TEST(MistypedMembers, SceneList) { CheckEveryMemberMistyped("scenes.json", LoadScenes); }
TEST(MistypedMembers, MultiviewList) { CheckEveryMemberMistyped("mscenes.json", LoadMScenes); }
TEST(MistypedMembers, VideoWallList) { CheckEveryMemberMistyped("vscenes.json", LoadVScenes); }
TEST(MistypedMembers, Wscene2List) { CheckEveryMemberMistyped("wscene2.json", LoadFScenes); }
TEST(MistypedMembers, ZoneList) { CheckEveryMemberMistyped("zones.json", LoadZone); }

TEST(MistypedMembers, DeviceAddresses)
{
    Json::Value original;
    ASSERT_TRUE(ParseJsonText(ReadModelFixture("devices_info.json").c_str(), original));
    size_t memberCount = 0;
    // The walk starts at the root here and not at one element, so whole entries of the address
    // list are replaced as well as their members.
    ForEachValue(original, [&](Json::Value&) { ++memberCount; });
    for (size_t member = 0; member < memberCount; ++member) {
        for (const Json::Value& wrong : kWrongValues) {
            Json::Value changed = original;
            size_t index = 0;
            ForEachValue(changed, [&](Json::Value& value) {
                if (index++ == member)
                    value = wrong;
            });
            CJsonDataManager model;
            // Addresses are written to devices already loaded, so each variant needs a new model
            // with the device list set first.
            model.SetDeviceJson(ReadModelFixture("devices.json").c_str());
            EXPECT_NO_THROW(model.SetDeviceAddressJson(Json::writeString(Json::StreamWriterBuilder(), changed).c_str()));
            // A faulty address reply may leave addresses out, but it must not cost the model a
            // device.
            EXPECT_NE(model.FindTransmitter("TX-Camera"), nullptr);
        }
    }
}

} // namespace
