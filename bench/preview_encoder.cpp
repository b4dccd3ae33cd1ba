// The test encoder of bench_preview in a process of its own, so that the
// benchmark's CPU time is the console side's alone.
//   bench_preview_encoder ADDRESS WIDTH HEIGHT RATE
// Prints "ready" once it listens (or "error ..."), answers every line on its
// standard input with "PARTS CPU_SECONDS" and ends when its input closes.
#include "tests/peer/EncoderServer.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_preview_encoder ADDRESS WIDTH HEIGHT RATE\n");
        return 2;
    }
    EncoderOptions options;
    options.address = argv[1];
    options.width = std::atoi(argv[2]);
    options.height = std::atoi(argv[3]);
    options.framesPerSecond = std::atoi(argv[4]);
    std::unique_ptr<EncoderServer> encoder;
    try {
        encoder = std::make_unique<EncoderServer>(options);
    } catch (const std::exception& error) {
        std::printf("error %s\n", error.what());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        std::printf("%ld %.6f\n", encoder->PartsSent(), static_cast<double>(cpu.tv_sec) + cpu.tv_nsec / 1e9);
        std::fflush(stdout);
    }
    return 0;
}
