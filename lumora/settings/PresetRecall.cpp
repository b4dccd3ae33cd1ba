/*
 * Sends a stored string of commands to the server line by line, each followed by a pause chosen
 * from that line's text. The stop flag is read before each line, so after a stop at most the line
 * under way and its pause are finished.
 */
#include "lumora/settings/PresetRecall.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/TextHelpers.h"

#include <chrono>
#include <thread>
#include <vector>

int CPresetRecall::PauseAfter(const std::string& piece)
{
    // Trimming serves only the match, which may lie anywhere in the piece; Run sends the piece
    // untrimmed.
    const std::string trimmed = TrimText(piece);
    for (const char* slow :
         {"vscene layout update", "vscene layout getjson", "wscene2 update", "wscene2 getjson", "matrix get"})
        if (TextContains(trimmed, slow, true))
            return 5;
    return 1;
}

int CPresetRecall::Run(const std::atomic<bool>* stop, std::chrono::nanoseconds* paused)
{
    if (paused != nullptr)
        *paused = std::chrono::nanoseconds(0);
    std::vector<std::wstring> pieces;
    SplitText(m_value, L";", pieces);
    int sent = 0;
    for (const std::wstring& piece : pieces) {
        if (stop != nullptr && stop->load())
            break;
        // SplitText keeps an empty last piece, and every stored value ends with ";":
        // an empty line would reach the server as a command of its own.
        if (piece.empty())
            continue;
        const std::string line = WideToUtf8(piece);
        if (m_client.SendCommand(line.c_str()) > 0)
            ++sent;
        const auto pauseStart = std::chrono::steady_clock::now();
        // A refused line is paused after as well. "matrix get;x;" sleeps at least 5 + 1 = 6 ms;
        // the clock records what the sleeps really took.
        std::this_thread::sleep_for(std::chrono::milliseconds(PauseAfter(line)));
        if (paused != nullptr)
            *paused += std::chrono::steady_clock::now() - pauseStart;
    }
    return sent;
}
