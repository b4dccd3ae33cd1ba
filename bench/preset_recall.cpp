// A recall of a 64-line quick preset to a loopback receiver that stamps each line's
// arrival, beside the same lines sent back to back through SendCommand in the same
// run. Reported: both times to the last line on the wire, the nominal pauses the
// recall takes between lines, the time it spent in them, and (recall - that time) /
// bare. Target: at most 1.2.
#include "LineSink.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/settings/PresetRecall.h"

#include <benchmark/benchmark.h>

namespace {

constexpr char kAddress[] = "127.0.0.188";
constexpr int kPort = 23000;

// What a capture gives for a zone of 48 receivers, an 8-window multiview device, a
// scene wall and a video wall with a 4 kB layout.
std::vector<std::string> PresetLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 48; ++i)
        lines.push_back("matrix set Enc" + std::to_string(i % 8) + " Rx" + std::to_string(i));
    std::string windows;
    for (int i = 0; i < 8; ++i)
        windows += 'W' + std::to_string(i) + " Enc" + std::to_string(i) + ' ';
    lines.push_back("mscene change MV1 Eight " + windows);
    std::string json = "{\"name\": \"Stage\", \"layout\": \"Show\", \"windows\": [";
    while (json.size() < 4000)
        json += "{\"name\": \"Win\", \"tx\": \"Enc1\", \"hsize\": 960, \"vsize\": 540}, ";
    json += "{}]}";
    lines.push_back("scene connect Hall-Day Enc1 Enc2 NULL Enc3 ");
    lines.push_back("vscene layout update " + json);
    lines.push_back("matrix get Rx40 Rx41 Rx42 Rx43 ");
    lines.push_back("matrix get");
    for (const char* wall : {"MV1", "Hall", "Stage", "Gallery", "Lobby"})
        lines.push_back(std::string("param set ") + wall + " Day");
    lines.push_back("param set Foyer Day");
    for (const char* wall : {"MV1", "Hall", "Stage", "Gallery", "Lobby"})
        lines.push_back(std::string("param get ") + wall);
    return lines;
}

double MillisecondsToLastLine(LineSink& sink, long lines, const std::function<void()>& send)
{
    const auto start = LineSink::Clock::now();
    send();
    while (sink.Lines() < lines)
        std::this_thread::yield();
    return std::chrono::duration<double, std::milli>(sink.LastArrival() - start).count();
}

void RecallBesideBareSends(benchmark::State& state)
{
    const std::vector<std::string> lines = PresetLines();
    std::string value;
    int pauseMs = 0;
    for (const std::string& line : lines) {
        value += line + ";";
        pauseMs += CPresetRecall::PauseAfter(line);
    }
    const long count = static_cast<long>(lines.size());
    for (auto _ : state) {
        double bareMs = 0;
        double recallMs = 0;
        std::chrono::nanoseconds paused{0};
        {
            LineSink sink(kAddress, kPort);
            CLWNetClient client;
            if (!sink.Listening() || client.Connect(kAddress, kPort) != 1) {
                state.SkipWithError("cannot reach the loopback receiver");
                return;
            }
            bareMs = MillisecondsToLastLine(sink, count, [&] {
                for (const std::string& line : lines)
                    client.SendCommand(line.c_str());
            });
            recallMs = MillisecondsToLastLine(sink, 2 * count,
                                              [&] { CPresetRecall(Utf8ToWide(value), client).Run(nullptr, &paused); });
        }
        state.counters["lines"] = static_cast<double>(count);
        state.counters["bare_ms"] = bareMs;
        state.counters["recall_ms"] = recallMs;
        const double pausedMs = std::chrono::duration<double, std::milli>(paused).count();
        state.counters["nominal_pause_ms"] = pauseMs;
        state.counters["paused_ms"] = pausedMs;
        state.counters["ratio"] = (recallMs - pausedMs) / bareMs;
    }
}

} // namespace

BENCHMARK(RecallBesideBareSends)->Iterations(1)->Unit(benchmark::kMillisecond);
