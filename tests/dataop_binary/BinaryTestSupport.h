#pragma once
// Helpers of the binary-protocol tests: the client with its receive path open to
// the test, a window that records (and frees) what the client posts, the
// installation settings folder and short clocks.
#include "lumora/dataop/KTEncoderTileHook.h"
#include "lumora/dataop/KTNetClient.h"
#include "lumora/dataop/KTNoticeRecord.h"
#include "platform/ui/WinUser.h"
#include "tests/platform_support/ThreadCount.h"
#include "tests/platform_support/WaitUntil.h"

#include <functional>
#include <string>
#include <vector>

// The client with the receive path of its base open, so that a test can hand it
// bytes as if they had arrived on the link.
class FedClient : public CKTNetClient {
public:
    // False when the client ended the connection.
    bool Feed(const std::string& bytes) { return ReceiveChunk(bytes.data(), static_cast<int>(bytes.size())); }
    int Buffered() const { return ReceiveLength; }
};

struct PostedMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Copies of the heap payloads, which the window frees.
    std::string text;
    KTNoticeRecord notice;
    std::vector<char> body;
};

// A window on the test's thread that records every message from WM_USER on. With
// a tile hook, the hook sees each message first, as in the encoder tile.
class RecordingWindow {
public:
    explicit RecordingWindow(CKTEncoderTileHook* hook = nullptr);
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND Handle() const { return m_window; }
    // Handles what is queued now.
    void Pump();
    // Pumps until a message with that number arrived; false after the time-out.
    bool WaitFor(UINT message, int timeoutMs);
    const std::vector<PostedMessage>& Messages() const { return m_messages; }
    std::vector<PostedMessage> MessagesOf(UINT message) const;

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Record(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    CKTEncoderTileHook* m_hook = nullptr;
    std::vector<PostedMessage> m_messages;
};

// Points the program's folder at the source tree's resources/, which holds
// binary_protocol.ini.
void UseInstallationSettings();
