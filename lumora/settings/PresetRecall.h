#pragma once
// The body of a recall job: replays a stored preset value, one command per line.
// It holds a copy of the value and the client, never a window, so it runs on the
// preset worker, in tests and in the benchmark alike.
#include <atomic>
#include <chrono>
#include <string>

class CLWNetClient;

class CPresetRecall {
public:
    CPresetRecall(std::wstring value, CLWNetClient& client) : m_value(std::move(value)), m_client(client) {}

    // Sends every piece of the value (split at ";", empty pieces dropped) through
    // SendCommand, pausing after each so the control server keeps up. A piece the
    // client refuses (a line break in it) is logged there and the next one goes on.
    // `stop`, when given, ends the job between two lines. `paused`, when given,
    // receives the time spent in the pauses. Returns the lines sent.
    int Run(const std::atomic<bool>* stop = nullptr, std::chrono::nanoseconds* paused = nullptr);

    // The pause after `piece`, in milliseconds: longer after the commands that make
    // the server build or send a whole layout.
    static int PauseAfter(const std::string& piece);

private:
    std::wstring m_value;
    CLWNetClient& m_client;
};
