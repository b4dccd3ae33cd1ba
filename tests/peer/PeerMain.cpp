// corvane-peer: serves a sample zone on a loopback address until stopped, with
// the test encoders its zone.json names streaming on theirs, for running the
// console against something on a machine without a control server.
//   corvane-peer --address 127.0.0.1 --zone tests/data/zone_sample [--no-http] [--replay PLAN]
// A replay plan (tests/peer/ReplayPlan.h) plays another console's traffic to every link.
#include "tests/peer/ControlPeer.h"
#include "tests/peer/PeerReplay.h"
#include "tests/peer/ZoneEncoders.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int)
{
    g_stop = 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: corvane-peer --address A --zone FOLDER [--no-http] [--replay PLAN]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string address = "127.0.0.1";
    std::string folder;
    std::string replayPath;
    bool withHttp = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--address") == 0 && i + 1 < argc)
            address = argv[++i];
        else if (std::strcmp(argv[i], "--zone") == 0 && i + 1 < argc)
            folder = argv[++i];
        else if (std::strcmp(argv[i], "--no-http") == 0)
            withHttp = false;
        else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc)
            replayPath = argv[++i];
        else
            return Usage();
    }
    if (folder.empty())
        return Usage();

    try {
        PeerZone zone = PeerZone::Load(folder);
        zone.MoveTo(address);
        ControlPeer peer(address, zone, withHttp);
        std::unique_ptr<PeerReplay> replay;
        if (!replayPath.empty())
            replay = std::make_unique<PeerReplay>(peer.Text(), ReplayPlan::Load(replayPath));
        if (!peer.Start()) {
            std::fprintf(stderr, "corvane-peer: cannot listen on %s (ports %d%s)\n", address.c_str(), TextPeer::kPort,
                         withHttp ? " and 80" : "");
            return 1;
        }
        const ZoneEncoders encoders(zone);
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
        std::printf("corvane-peer: zone %s on %s\n", zone.zoneId.c_str(), address.c_str());
        for (const PeerEncoder& encoder : zone.encoders)
            std::printf("corvane-peer: encoder %s streams on http://%s/stream\n", encoder.trueName.c_str(),
                        encoder.address.c_str());
        std::fflush(stdout);
        if (replay)
            replay->Start();
        while (!g_stop)
            ::usleep(100 * 1000);
        if (replay)
            replay->Stop();
        peer.Stop();
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "corvane-peer: %s\n", fault.what());
        return 1;
    }
    return 0;
}
