/*
 * Downloads the logo over HTTP, checks that it came whole and swaps it in for the old file.
 * LogoDownloadThread runs the steps in order: split the address, format the request, connect, set
 * the time-outs, send, read the body, test its last bytes and replace the file. A step that fails
 * leaves the result at 0, and the one message posted at the end tells the window how it went.
 */
#include "lumora/dataop/LogoDownloadJob.h"

#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/base/Time.h"

#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kAttempts = 5;
constexpr DWORD kRetryPauseMs = 100;
constexpr int kSocketTimeOutMs = 500;
constexpr long kBodyCapacity = 102400;
constexpr long kReceiveSize = 1024;
constexpr int kMaxEmptyReads = 3;
constexpr unsigned char kPngTrailer[4] = {0xAE, 0x42, 0x60, 0x82};

void LogEnd(CAppLogFile* log)
{
    log->Print("Download thread will goto END because socket init fail.");
}

bool ConnectWithRetries(CHttpSocket& client, const std::string& host)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // The caller has already made the first socket, so a new one is made only on a retry that
        // finds the handle gone.
        if (attempt > 0 && client.GetSocketHandle() == CHttpSocket::kNoSocket && !client.Socket())
            return false;
        if (client.Connect(host.c_str(), 80))
            return true;
        Sleep(kRetryPauseMs);
    }
    return false;
}

void SendWithRetries(CHttpSocket& client)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (client.IsConnected() && client.SendRequest())
            return;
        Sleep(kRetryPauseMs);
    }
}

// Reads until the server stops sending, an error or time-out, or the buffer is
// nearly full; returns the number of body bytes.
long ReadBody(CHttpSocket& client, std::vector<char>& body)
{
    long total = 0;
    int emptyReads = 0;
    // A full receive must still fit: the last one starts at 101375 bytes at most and ends at
    // 102399, inside the 102400-byte buffer.
    while (total + kReceiveSize < kBodyCapacity) {
        bool empty = true;
        if (client.IsConnected()) {
            const long count = client.Receive(body.data() + total, kReceiveSize);
            if (count < 0)
                break;
            total += count;
            empty = count == 0;
        }
        if (empty) {
            Sleep(50);
            // Data does not reset the count, so the fourth empty read of the whole download ends
            // it, however far apart they lie.
            if (++emptyReads > kMaxEmptyReads)
                break;
        }
        Sleep(5);
    }
    return total;
}

bool EndsWithPngTrailer(const std::vector<char>& body, long total)
{
    if (total < 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        // Plain char may be signed, and 0xAE would then compare as a negative number without the
        // cast.
        if (static_cast<unsigned char>(body[static_cast<size_t>(total - 4 + i)]) != kPngTrailer[i])
            return false;
    }
    return true;
}

// Writes beside the old logo and renames over it, so that a failed write leaves
// the previous picture whole.
bool ReplaceLogoFile(const std::string& path, const std::vector<char>& body, long total)
{
    const std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(body.data(), 1, static_cast<size_t>(total), file) == static_cast<size_t>(total);
    // Buffered bytes may be written out only here, so a full disk can show up as a failed close
    // after a good write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<LogoDownloadJob> GetLogoHttpSocket()
{
    return std::make_unique<LogoDownloadJob>();
}

DWORD LogoDownloadThread(LPVOID parameter)
{
    const std::unique_ptr<LogoDownloadJob> job(static_cast<LogoDownloadJob*>(parameter));
    CAppLogFile* log = CAppLogFile::GetInstance();
    log->Print("Start DownloadThread!");
    CHttpSocket& client = job->HttpClient;

    WPARAM result = 0;
    std::string host;
    std::string path;
    SplitHttpUrl(job->LogoUrl, host, path);
    long requestLength = 0;
    client.FormatRequestHeader(host.c_str(), path.c_str(), requestLength);

    if (client.IsConnected() || !client.Socket()) {
        LogEnd(log);
    } else {
        // The outcome is not tested, since sending and reading each check IsConnected()
        // themselves; with no connection the body stays empty, fails the trailer test and gives
        // result 0.
        ConnectWithRetries(client, host);
        client.SetTimeout(kSocketTimeOutMs, 0);
        client.SetTimeout(kSocketTimeOutMs, 1);
        SendWithRetries(client);

        std::vector<char> body(static_cast<size_t>(kBodyCapacity), '\0');
        const long total = ReadBody(client, body);
        if (EndsWithPngTrailer(body, total))
            result = ReplaceLogoFile(WideToUtf8(job->DataFolder) + "logo.png", body, total) ? 1 : 0;
    }
    client.CloseSocket();
    PostMessage(job->NotifyWindow, UM_LOGO_DOWNLOADED, result, 0);
    return 0;
}
