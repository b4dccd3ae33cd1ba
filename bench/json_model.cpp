// Time to fill the data model from a large generated zone, beside the time jsoncpp
// alone takes to parse the same texts in the same run. The model's fill includes
// that parse, so the counter "vs_jsoncpp" is the whole cost over the parse alone.
// Target: vs_jsoncpp at most 1.5.
#include "lumora/dataop/JsonDataManager.h"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Zone() fills this by position, so the order of the fields must match the order of its
// initialisers.
struct LargeZone {
    std::string devices;
    std::string scenes;
    std::string mscenes;
    std::string vscenes;
    std::string wscene2;
    std::string zones;
};

std::string ReadText(const std::string& name)
{
    const char* folder = std::getenv("CORVANE_LARGE_ZONE");
    // The environment variable, when set, takes the place of the folder compiled in. A file that
    // cannot be opened gives an empty text, with no error raised.
    std::ifstream in(std::string(folder != nullptr ? folder : CORVANE_LARGE_ZONE) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const LargeZone& Zone()
{
    // Read once and shared by both benchmarks, each of which calls this before its loop, so file
    // reading stays out of the timings.
    static const LargeZone zone{ReadText("devices.json"), ReadText("scenes.json"),  ReadText("mscenes.json"),
                                ReadText("vscenes.json"), ReadText("wscene2.json"), ReadText("zones.json")};
    return zone;
}

void ParseOnly(const std::string& text)
{
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    // Keeps the compiler from dropping a parse whose result is not used.
    benchmark::DoNotOptimize(root);
}

void ParseZoneWithJsoncpp(const LargeZone& zone)
{
    for (const std::string* text : {&zone.devices, &zone.scenes, &zone.mscenes, &zone.vscenes, &zone.wscene2,
                                    &zone.zones})
        ParseOnly(*text);
}

void FillModel(CJsonDataManager& model, const LargeZone& zone)
{
    // The caller fills the same model again in each iteration, so the scenes of the previous round
    // are cleared first; the clearing counts towards the fill time.
    model.ClearScenes();
    model.ClearMScenes();
    model.SetDeviceJson(zone.devices.c_str());
    model.SetSceneJson(zone.scenes.c_str());
    model.SetMSceneJson(zone.mscenes.c_str());
    model.SetVSceneJson(zone.vscenes.c_str());
    model.SetFSceneJson(zone.wscene2.c_str());
    model.SetZoneJson(zone.zones.c_str(), "Zone1");
}

// The mean wall time of one run: 5 rounds that take 0.5 s together give 0.1. rounds must be above
// zero, as it is the divisor.
double SecondsOf(void (*run)(const LargeZone&), const LargeZone& zone, int rounds)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        run(zone);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_JsoncppParseOnly(benchmark::State& state)
{
    const LargeZone& zone = Zone();
    for (auto _ : state)
        ParseZoneWithJsoncpp(zone);
    // One iteration parses all six texts, so their summed sizes times the iterations give the
    // throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(zone.devices.size() + zone.scenes.size() + zone.mscenes.size() +
                                                 zone.vscenes.size() + zone.wscene2.size() + zone.zones.size()));
}
BENCHMARK(BM_JsoncppParseOnly)->Unit(benchmark::kMillisecond);

void BM_FillModel(benchmark::State& state)
{
    const LargeZone& zone = Zone();
    CJsonDataManager model;
    double fillSeconds = 0;
    for (auto _ : state) {
        // Timed by hand beside the library's own timing, because the ratio below needs the total
        // inside this function.
        const auto start = std::chrono::steady_clock::now();
        FillModel(model, zone);
        fillSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The baseline of this same run, so both numbers share the machine's state.
    const double parseSeconds = SecondsOf(ParseZoneWithJsoncpp, zone, 5);
    // Both figures are seconds for one pass over the six texts. For example, 10 fills in 0.6 s
    // give 0.06, and against a parse of 0.05 the ratio is 1.2.
    const double perFill = fillSeconds / static_cast<double>(state.iterations());
    state.counters["jsoncpp_ms"] = parseSeconds * 1000;
    state.counters["vs_jsoncpp"] = perFill / parseSeconds;
    // Queried after the loop, outside the measured time, from the model as the last fill left it.
    std::vector<CLMDevice> transmitters;
    state.counters["encoders"] = model.GetTransmitters(transmitters);
}
BENCHMARK(BM_FillModel)->Unit(benchmark::kMillisecond);

} // namespace
