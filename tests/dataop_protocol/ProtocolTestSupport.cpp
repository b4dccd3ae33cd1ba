/*
 * Gives the tests shortened network timings and a temporary log file they can read back. A capture
 * redirects the one shared log, so two captures must not overlap. Queries reread the whole file,
 * and destruction changes the log's path before deleting the file.
 */
#include "ProtocolTestSupport.h"

#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

NetTimings FastTimings()
{
    NetTimings timings;
    timings.SilenceLimit = 900;
    timings.KeepAliveInterval = 300;
    timings.ConnectWait = 500;
    timings.ConnectSettle = 20;
    timings.ReconnectPause = 200;
    timings.ServerSettle = 20;
    return timings;
}

LogCapture::LogCapture()
{
    // A writable array, because mkstemp puts the final name in place of the X characters.
    char pattern[] = "/tmp/corvane-protocol-log-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ::close(fd);
    m_path = pattern;
    CAppLogFile::GetInstance()->SetPath(Utf8ToWide(m_path));
}

LogCapture::~LogCapture()
{
    CAppLogFile::GetInstance()->SetPath(L"");
    std::filesystem::remove(m_path);
}

std::string LogCapture::Text() const
{
    std::ifstream in(m_path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> LogCapture::UnknownReplies() const
{
    static const std::string kMark = "recv a unknown message: ";
    const std::string text = Text();
    std::vector<std::string> replies;
    size_t at = 0;
    while ((at = text.find(kMark, at)) != std::string::npos) {
        at += kMark.size();
        // Without a line end, end is npos: substr takes the rest of the text, and the next find,
        // starting at npos, ends the loop.
        const size_t end = text.find("\r\n", at);
        replies.push_back(text.substr(at, end - at));
        at = end;
    }
    return replies;
}

bool LogCapture::WaitForUnknownReplies(size_t count, int timeoutMs) const
{
    return WaitUntil([&] { return UnknownReplies().size() >= count; }, timeoutMs);
}
