/*
 * Pins the JSON helpers that the list parsers build on, then compares the parsers with one
 * another. Parse turns a literal into a Json::Value for the helper tests, which check defaults,
 * conversions, cell keys and which errors are thrown or answered with false. ParseFScenes does the
 * same service for the FSceneJson tests. The last test runs seven list readers through one table,
 * because their answers to broken input differ while the records kept and the log lines follow a
 * common pattern.
 */
#include "ModelFixtures.h"

#include "lumora/dataop/DeviceJsonParse.h"
#include "lumora/dataop/FSceneJsonParse.h"
#include "lumora/dataop/JsonReaders.h"
#include "lumora/dataop/MDeviceJsonParse.h"
#include "lumora/dataop/SceneJsonParse.h"
#include "lumora/dataop/VSceneJsonParse.h"
#include "lumora/dataop/ZoneJsonParse.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Items = std::vector<std::pair<std::string, int>>;

Json::Value Parse(const char* json)
{
    // A text that does not parse is reported as a failure of the calling test, so a typing error
    // in a literal is not mistaken for a reader's result.
    Json::Value root;
    EXPECT_TRUE(ParseJsonText(json, root)) << json;
    return root;
}

TEST(JsonReaders, DefaultsAndConversions)
{
    const Json::Value object = Parse(R"({"text": "t", "number": 12, "real": -2.7, "yes": true, "null": null,
                                          "array": [], "object": {}, "zeroText": "", "big": 3000000000})");
    // One key of the object above with its expected readings: text for GetJsonString, number for
    // GetJsonInt called with the default 9.
    struct Case {
        const char* key;
        const char* text;
        // -1 means that the integer reading is not compared in the loop; "text" uses it because
        // that conversion throws and is checked further down.
        int number;
    };
    // The real -2.7 is cut toward zero to -2, while its text shows 17 significant digits. A null,
    // an empty array and an empty object act like a missing key: the text is empty and the integer
    // is the default 9, not 0.
    const Case cases[] = {
        {"text", "t", -1}, {"number", "12", 12}, {"real", "-2.7000000000000002", -2}, {"yes", "true", 1},
        {"null", "", 9},   {"array", "", 9},     {"object", "", 9},                   {"missing", "", 9},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(GetJsonString(object, test.key), test.text) << test.key;
        if (test.number != -1) {
            EXPECT_EQ(GetJsonInt(object, test.key, 9), test.number) << test.key;
        }
    }
    // A value that is present but unusable throws instead of falling back to the default. That
    // includes the empty text, and 3000000000, which is above the largest 32-bit int, 2147483647,
    // and must not wrap around.
    EXPECT_THROW(GetJsonInt(object, "text"), Json::Exception);
    EXPECT_THROW(GetJsonInt(object, "zeroText"), Json::Exception);
    EXPECT_THROW(GetJsonInt(object, "big"), Json::Exception);
    EXPECT_THROW(GetJsonBool(object, "text", false), Json::Exception);
    // A number other than 0 counts as true, so 12 overrides the default false. The default is used
    // for the missing key.
    EXPECT_TRUE(GetJsonBool(object, "number", false));
    EXPECT_TRUE(GetJsonBool(object, "missing", true));

    // A holder that is null or an empty container has no members, so the reading is empty. A
    // filled array, a string or a number cannot be asked for a key and throws.
    for (const char* holder : {"null", "[]", "{}"})
        EXPECT_EQ(GetJsonString(Parse(holder), "text"), "") << holder;
    for (const char* holder : {"[1]", "\"text\"", "5"})
        EXPECT_THROW(GetJsonString(Parse(holder), "text"), Json::Exception) << holder;
    // A filled array as the value throws, unlike the empty one in the table.
    EXPECT_THROW(GetJsonString(Parse(R"({"list": [1]})"), "list"), Json::Exception);
}

TEST(JsonReaders, RxArrayCellsCountSkippedRowsAndCells)
{
    // The stale entry must be gone afterwards: the reader replaces the map's content and does not
    // add to it.
    CellMap rx{{"stale", "x"}};
    CellMap tx;
    EXPECT_TRUE(ParseRxArray(Parse(R"({"rxArray": [
        [{"devName": "D1", "trueName": "X", "txName": "T1"}, {"trueName": "R2"}],
        [],
        [null, {}, {"devName": "D3", "txName": "T3"}]]})"),
                             rx, tx));
    // Keys are "row_column" by position in the text. The empty row 1 and the two unusable cells
    // before D3 still count, which gives "2_2" and not "1_0". devName wins over trueName, so the
    // first cell is D1; R2 is used where devName is absent. A cell without txName still gets an
    // empty entry in tx.
    EXPECT_EQ(rx, (CellMap{{"0_0", "D1"}, {"0_1", "R2"}, {"2_2", "D3"}}));
    EXPECT_EQ(tx, (CellMap{{"0_0", "T1"}, {"0_1", ""}, {"2_2", "T3"}}));

    // With no rows to read the answer is false, yet the receiver map is emptied all the same, so
    // cells of an earlier reading cannot linger.
    for (const char* json : {R"({"rxArray": []})", R"({"rxArray": null})", "{}", "[]", "null"}) {
        CellMap emptyRx{{"stale", "x"}};
        EXPECT_FALSE(ParseRxArray(Parse(json), emptyRx, tx)) << json;
        EXPECT_TRUE(emptyRx.empty()) << json;
    }
}

TEST(JsonReaders, TxListArrayKeepsFirstDeviceOfACell)
{
    CellMap cells;
    // R2 comes second in cell 0_0 and is dropped. In cell 0_1 the null is passed over, and R3 is
    // taken from trueName. The cells of row 1 name no device and get no key at all, unlike an
    // empty transmitter in rxArray.
    EXPECT_TRUE(ParseTxListArray(Parse(R"({"txListArray": [
        [{"devices": [{"devName": "R1"}, {"devName": "R2"}]}, {"devices": [null, {"trueName": "R3"}]}],
        [{"devices": []}, {}]]})"),
                                 cells));
    EXPECT_EQ(cells, (CellMap{{"0_0", "R1"}, {"0_1", "R3"}}));
    EXPECT_FALSE(ParseTxListArray(Parse("{}"), cells));
}

TEST(JsonReaders, WindowList)
{
    std::vector<std::unique_ptr<WindowEntry>> windows;
    // An entry from before the call; the size of 2 checked below proves that it was removed.
    windows.push_back(std::make_unique<WindowEntry>());
    // The record without a name is skipped although it has a tx, and so is the null. "Bare"
    // therefore ends up at index 1, not at its text position 3.
    EXPECT_TRUE(ParseWindowList(Parse(R"({"windows": [
        {"name": "W1", "tx": "T", "hsize": 1, "vsize": 2, "hstart": 3, "vstart": 4, "layerseq": 5, "mode": "m"},
        {"tx": "skipped"}, null, {"name": "Bare"}]})"),
                                windows));
    ASSERT_EQ(windows.size(), 2u);
    const WindowEntry& first = *windows[0];
    EXPECT_EQ(first.name, "W1");
    EXPECT_EQ(first.tx, "T");
    EXPECT_EQ(first.mode, "m");
    EXPECT_EQ((std::vector<int>{first.hsize, first.vsize, first.hstart, first.vstart, first.layerseq}),
              (std::vector<int>{1, 2, 3, 4, 5}));
    const WindowEntry& bare = *windows[1];
    EXPECT_EQ(bare.name, "Bare");
    EXPECT_TRUE(bare.tx.empty() && bare.mode.empty());
    EXPECT_EQ(bare.hsize + bare.vsize + bare.hstart + bare.vstart + bare.layerseq, 0);

    // A missing list answers false and also empties the vector.
    EXPECT_FALSE(ParseWindowList(Parse("{}"), windows));
    EXPECT_TRUE(windows.empty());
    // An element of the wrong type throws out to the caller, so whoever calls ParseWindowList has
    // to catch it.
    EXPECT_THROW(ParseWindowList(Parse(R"({"windows": ["W1"]})"), windows), Json::Exception);
}

TEST(JsonReaders, GroupEntriesCatchTheirOwnErrors)
{
    CGather groups;
    CGather all;
    // The second G is ignored and the sequence stays 4, not 9. Entries without a name are skipped,
    // even with a sequence, and H gets the default 0. Both gathers receive the same entries.
    EXPECT_TRUE(ParseGroupEntries(Parse(R"({"group": [{"name": "G", "sequence": 4}, {"sequence": 1}, {},
                                                      {"name": "G", "sequence": 9}, {"name": "H"}]})"),
                                  groups, all));
    EXPECT_EQ(GatherItems(groups), (Items{{"G", 4}, {"H", 0}}));
    EXPECT_EQ(GatherItems(all), (Items{{"G", 4}, {"H", 0}}));

    CGather partial;
    // The sequence "x" cannot be converted. The reader turns that into the answer false instead of
    // throwing, and keeps A, which was read before the error; B is not stored.
    EXPECT_FALSE(ParseGroupEntries(Parse(R"({"group": [{"name": "A"}, {"name": "B", "sequence": "x"}]})"),
                                   partial, all));
    EXPECT_EQ(GatherItems(partial), (Items{{"A", 0}}));
    // Entries that yield no name give false as well, so false does not by itself mean that a
    // conversion failed.
    EXPECT_FALSE(ParseGroupEntries(Parse(R"({"group": [{}, null]})"), partial, all));
    // Asking a filled array for a key throws in the plain readers; here it too comes back as
    // false.
    EXPECT_FALSE(ParseGroupEntries(Parse(R"(["not an object"])"), partial, all));
}

// Returns the layouts in parse order and adds their groups to allGroups. It expects the answer
// true in each use, broken texts included, because this parser reports such texts in the log and
// not in its answer.
std::vector<std::shared_ptr<CFSceneInfo>> ParseFScenes(const std::string& json, CGather& allGroups)
{
    std::vector<std::shared_ptr<CFSceneInfo>> fscenes;
    EXPECT_TRUE(CFSceneJsonParse().ParseFSceneJson(json.c_str(), fscenes, allGroups));
    return fscenes;
}

TEST(FSceneJson, SampleZoneFixture)
{
    CGather allGroups;
    const auto fscenes = ParseFScenes(ReadModelFixture("wscene2.json"), allGroups);
    std::vector<std::string> ids;
    for (const auto& fscene : fscenes)
        ids.push_back(fscene->sceneId);
    // Checks order as well as content: the ids must come out in exactly this sequence.
    EXPECT_EQ(ids, (std::vector<std::string>{"Hall-0001-Day", "Hall-0002-Night", "HallWay-0001-Day"}));

    const CFSceneInfo& day = *fscenes[0];
    EXPECT_EQ(day.kind, e_DevKind_WScene2);
    EXPECT_EQ(day.sequence, 0);
    EXPECT_EQ(day.layoutSequence, 4);
    EXPECT_EQ((std::vector<int>{day.n, day.m, day.hsize, day.vsize, day.maxlayerinrx}),
              (std::vector<int>{2, 3, 1920, 1080, 2}));
    // The same cell rule as in ParseRxArray applies: R2 has no transmitter, and its cell keeps an
    // empty entry in txCells.
    EXPECT_EQ(day.rxCells, (CellMap{{"0_0", "D1"}, {"0_1", "R2"}}));
    EXPECT_EQ(day.txCells, (CellMap{{"0_0", "T1"}, {"0_1", ""}}));
    ASSERT_EQ(day.windows.size(), 2u);
    EXPECT_EQ(day.windows[0]->mode, "normal");
    EXPECT_EQ(day.windows[1]->name, "Bare");
    EXPECT_EQ(GatherItems(day.groups), (Items{{"Hall", 7}}));
    EXPECT_EQ(GatherItems(allGroups), (Items{{"Hall", 7}}));

    const CFSceneInfo& night = *fscenes[1];
    // Details left out of a layout read as 0 or as empty containers; they do not keep the layout
    // from being listed.
    EXPECT_EQ(night.hsize + night.vsize + night.maxlayerinrx + night.layoutSequence, 0);
    EXPECT_TRUE(night.rxCells.empty() && night.windows.empty() && night.groups.Items.empty());
}

TEST(FSceneJson, ConversionErrorKeepsEarlierLayouts)
{
    CGather allGroups;
    // The text "2" is not accepted as a number. The parse ends at A-2, A-3 is not reached, and
    // ParseFScenes still sees the answer true.
    const auto fscenes = ParseFScenes(R"([{"name": "A-1", "n": 1, "m": 1}, {"name": "A-2", "n": "2", "m": 1},
                                          {"name": "A-3", "n": 1, "m": 1}])",
                                      allGroups);
    ASSERT_EQ(fscenes.size(), 1u);
    EXPECT_EQ(fscenes[0]->sceneId, "A-1");
    EXPECT_TRUE(ParseFScenes("not json", allGroups).empty());
}

// Every list reader on a text that is not JSON, on a list cut short by a value that
// cannot be converted after one good record, and on a whole list of that record:
// what it answers, the records it keeps and the log line naming its list. The
// answers differ from reader to reader, and callers and tests rely on each.
TEST(JsonReaders, EachListAnswersAndLogsATextThatIsNotJsonOrIsCutShort)
{
    // What one reading gave: the parser's answer and how many records it left in its lists.
    struct Read {
        bool answer;
        size_t records;
    };
    // One row for each list reader. list is the name expected at the start of its log line, read
    // runs the parser on fresh record lists, and the two flags are the answers expected for broken
    // texts. A whole list must give true for each reader, so it needs no flag.
    struct Reader {
        const char* list;
        std::function<Read(const char* json)> read;
        const char* whole;
        const char* cutShort;
        bool answerNotJson;
        bool answerCutShort;
    };
    // Shared by the readers that need them and captured by reference, so both must outlive the
    // table. They may gather entries from several readings; the counts come from lists made inside
    // each lambda.
    CGather locations;
    CGather groups;
    const Reader readers[] = {
        {"scene",
         [&](const char* json) {
             std::vector<std::shared_ptr<CSceneInfo>> scenes;
             const bool answer = CSceneJsonParse().ParseSceneJson(json, scenes, locations, groups);
             return Read{answer, scenes.size()};
         },
         R"([{"name": "A-1", "n": 1, "m": 1}])",
         R"([{"name": "A-1", "n": 1, "m": 1}, {"name": "A-2", "n": "2", "m": 1}])",
         false, false},
        {"wscene2",
         [&](const char* json) {
             std::vector<std::shared_ptr<CFSceneInfo>> fscenes;
             const bool answer = CFSceneJsonParse().ParseFSceneJson(json, fscenes, groups);
             return Read{answer, fscenes.size()};
         },
         R"([{"name": "A-1", "n": 1, "m": 1}])",
         R"([{"name": "A-1", "n": 1, "m": 1}, {"name": "A-2", "n": "2", "m": 1}])",
         true, true},
        {"vscene",
         [&](const char* json) {
             // The count is of layouts, not walls: a wall gives one record per layout, which is
             // why VW1 carries exactly one.
             std::vector<std::shared_ptr<CVSceneInfo>> vscenes;
             const bool answer = CVSceneJsonParse().ParseVSceneJson(json, vscenes, groups);
             return Read{answer, vscenes.size()};
         },
         R"([{"name": "VW1", "n": 1, "m": 1, "layouts": [{"name": "L1"}]}])",
         R"([{"name": "VW1", "n": 1, "m": 1, "layouts": [{"name": "L1"}]},
             {"name": "VW2", "n": "2", "m": 1, "layouts": [{"name": "L1"}]}])",
         false, false},
        {"mscene",
         [&](const char* json) {
             std::vector<std::shared_ptr<CMSceneInfo>> mscenes;
             const bool answer = CMDeviceJsonParse().ParseMSceneJson(json, mscenes, groups);
             return Read{answer, mscenes.size()};
         },
         R"([{"trueName": "MV-1", "layouts": [{"name": "L1"}]}])",
         R"([{"trueName": "MV-1", "layouts": [{"name": "L1"}]},
             {"trueName": "MV-2", "hsize": "x", "layouts": [{"name": "L1"}]}])",
         false, false},
        {"zone",
         [&](const char* json) {
             // Only rx is counted, as the texts list nothing else. In the cut-short text both
             // entries are named "Z", so the second is read too and its array trueName ends the
             // parse after R1.
             std::vector<std::string> rx, tx, mrx, videowall;
             const bool answer = CZoneJsonParse().ParseZoneJson(json, "Z", rx, tx, mrx, videowall);
             return Read{answer, rx.size()};
         },
         R"([{"name": "Z", "rx": [{"trueName": "R1"}]}])",
         R"([{"name": "Z", "rx": [{"trueName": "R1"}]}, {"name": "Z", "rx": [{"trueName": ["R2"]}]}])", false, false},
        {"device",
         [&](const char* json) {
             // Transmitters and receivers are added up, so the good record counts whichever list
             // it lands in. This reader is the one whose two answers differ: false for a text that
             // is not JSON, true for a list cut short.
             std::vector<std::shared_ptr<CLMDevice>> transmitters;
             std::vector<std::shared_ptr<CLMDeviceRX>> receivers;
             std::map<std::string, CLMDevice> index;
             const bool answer =
                 CDeviceJsonParse().ParseDeviceJson(json, transmitters, receivers, locations, groups, index);
             return Read{answer, transmitters.size() + receivers.size()};
         },
         R"([{"deviceType": "Transmitter", "trueName": "T1"}])",
         R"([{"deviceType": "Transmitter", "trueName": "T1"}, {"deviceType": ["Receiver"], "trueName": "R1"}])", false,
         true},
        {"devices info",
         [&](const char* json) {
             // The list sits under "devices" in an object here, while the other readers take an
             // array at the top.
             std::map<std::string, std::string> addresses;
             const bool answer = CDeviceJsonParse().ParseDeviceAddressJson(json, addresses);
             return Read{answer, addresses.size()};
         },
         R"({"devices": [{"name": "T1", "ip4addr": "10.0.0.1"}]})",
         R"({"devices": [{"name": "T1", "ip4addr": "10.0.0.1"}, {"name": ["T2"]}]})", true, true},
    };
    for (const Reader& reader : readers) {
        // For the first row this is "scene json: ", the start expected of each message about that
        // list.
        const std::string line = std::string(reader.list) + " json: ";
        {
            SCOPED_TRACE(std::string(reader.list) + ", not JSON");
            const LogCapture log;
            // The text breaks off before the value of name, so it cannot be parsed and no record
            // may appear.
            const Read read = reader.read("[{\"name\": ");
            EXPECT_EQ(read.answer, reader.answerNotJson);
            EXPECT_EQ(read.records, 0u);
            EXPECT_NE(log.Text().find(line + "not valid JSON\r\n"), std::string::npos) << log.Text();
        }
        {
            SCOPED_TRACE(std::string(reader.list) + ", cut short");
            const LogCapture log;
            const Read read = reader.read(reader.cutShort);
            EXPECT_EQ(read.answer, reader.answerCutShort);
            // Exactly the good record before the bad value is kept, whatever the answer was.
            EXPECT_EQ(read.records, 1u);
            // The line must name the list but not call the text invalid JSON, so the log tells a
            // conversion error from a text that cannot be parsed.
            EXPECT_NE(log.Text().find(line), std::string::npos) << log.Text();
            EXPECT_EQ(log.Text().find("not valid JSON"), std::string::npos) << log.Text();
        }
        {
            SCOPED_TRACE(std::string(reader.list) + ", whole");
            const LogCapture log;
            const Read read = reader.read(reader.whole);
            EXPECT_TRUE(read.answer);
            EXPECT_EQ(read.records, 1u);
            // Searches for the part common to the messages, so a complaint about any other list
            // would fail the check too.
            EXPECT_EQ(log.Text().find(" json: "), std::string::npos) << log.Text();
        }
    }
}

} // namespace
