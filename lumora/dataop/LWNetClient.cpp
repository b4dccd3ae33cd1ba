#include "lumora/dataop/LWNetClient.h"

#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "platform/base/ProcessInstance.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr char kBlockEnd[] = "\r\n\r\n";
// A zone of thousands of devices answers with lists of megabytes; beyond this a
// reply is taken for garbage and dropped.
constexpr size_t kReassemblyLimit = CLWNetClient::kReplyLimit;

constinit ProcessInstance<CLWNetClient> g_client;
std::mutex g_clientRelease;

std::vector<std::string> LowercaseWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// True when the command's words appear in the reply as a run of whole words, so
// that "... Win1" is not taken for the echo of "... Win10".
bool EchoesCommand(const std::string& reply, const std::string& command)
{
    const std::vector<std::string> replyWords = LowercaseWords(reply);
    const std::vector<std::string> commandWords = LowercaseWords(command);
    if (commandWords.empty() || commandWords.size() > replyWords.size())
        return false;
    for (size_t start = 0; start + commandWords.size() <= replyWords.size(); ++start) {
        size_t matched = 0;
        while (matched < commandWords.size() && replyWords[start + matched] == commandWords[matched])
            ++matched;
        if (matched == commandWords.size())
            return true;
    }
    return false;
}

std::mutex& InstanceTimingsLock()
{
    static std::mutex lock;
    return lock;
}

NetTimings& InstanceTimings()
{
    static NetTimings timings;
    return timings;
}

} // namespace

void CLWNetClient::SetInstanceTimings(const NetTimings& timings)
{
    std::lock_guard<std::mutex> guard(InstanceTimingsLock());
    InstanceTimings() = timings;
}

CLWNetClient* CLWNetClient::GetInstance()
{
    return g_client.Get([] {
        auto* client = new CLWNetClient();
        std::lock_guard<std::mutex> guard(InstanceTimingsLock());
        client->SetTimings(InstanceTimings());
        return client;
    });
}

void CLWNetClient::ReleaseInstance()
{
    std::lock_guard<std::mutex> serial(g_clientRelease);
    CLWNetClient* client = g_client.Existing();
    if (client == nullptr)
        return;
    // Handlers on the receive thread may still reach the instance until it has stopped.
    client->StopThreads();
    g_client.Take();
}

CLWNetClient::CLWNetClient()
{
    SetReceiveLimit(kReplyLimit);
    InitializeCriticalSection(&ReassemblyLock);
    InitializeCriticalSection(&PendingLock);
}

CLWNetClient::~CLWNetClient()
{
    // The receive thread calls into this object; it must end before any member goes.
    StopThreads();
    DeleteCriticalSection(&PendingLock);
    DeleteCriticalSection(&ReassemblyLock);
}

int CLWNetClient::ConnectServer()
{
    AutoReconnect = 1;
    if (Running != 1) {
        m_returnUnannounced = true;
        if (Connect(WideToUtf8(ServerAddress), ServerPort) == 0)
            return 0;
    }
    Sleep(Timings().ServerSettle);
    return 1;
}

void CLWNetClient::OnDisconnect()
{
    PostToOwner(UM_LINK_STATE, 0, 0);
}

int CLWNetClient::Reconnect()
{
    // A server that accepts but no longer answers (frozen, or sending garbage) is not
    // back: the link counts as back with the first reply on it, which the keep-alive
    // asks for at once.
    m_returnUnannounced = true;
    const int connected = CNetTcpC::Reconnect();
    if (connected != 0)
        SendKeepAlive();
    return connected;
}

char* CLWNetClient::FindFrame()
{
    // Every offset counts, so a complete block is never held back until a later chunk
    // happens to align it. The last three bytes searched may start a terminator that
    // the next chunk completes: the next search begins with them.
    char* buffer = ReceiveBuffer.data();
    void* found = memmem(buffer + ReceiveScanned, static_cast<size_t>(ReceiveLength - ReceiveScanned), kBlockEnd, 4);
    if (found == nullptr) {
        ReceiveScanned = std::max(ReceiveScanned, ReceiveLength - 3);
        return nullptr;
    }
    char* terminator = static_cast<char*>(found);
    std::memset(terminator, 0, 4);
    m_frameEnd = static_cast<int>(terminator - buffer) + 4;
    return buffer;
}

void CLWNetClient::ConsumeFrame()
{
    // Up to the terminator found, not to the first zero byte: a zero inside a reply
    // must not leave the rest of the block at the front of the buffer.
    const int rest = ReceiveLength - m_frameEnd;
    std::memmove(ReceiveBuffer.data(), ReceiveBuffer.data() + m_frameEnd, static_cast<size_t>(rest));
    ReceiveLength = rest;
    m_frameEnd = 0;
    // The search stopped at the first terminator: nothing behind it was searched.
    ReceiveScanned = 0;
}

int CLWNetClient::HandleFrame(char* frame)
{
    if (m_returnUnannounced.exchange(false))
        PostToOwner(UM_LINK_STATE, 1, 0);
    OnReceiveText(frame);
    return 1;
}

int CLWNetClient::SendKeepAlive()
{
    static constexpr char kKeepAlive[] = "config get version\r\n";
    return SendData(kKeepAlive, static_cast<int>(sizeof(kKeepAlive) - 1));
}

void CLWNetClient::OnReceiveText(const char* text)
{
    CriticalSectionLock lock(ReassemblyLock);
    ReassemblyBuffer += text;
    if (ReassemblyBuffer.size() > kReassemblyLimit) {
        CAppLogFile::GetInstance()->Print("reply text of %zu characters dropped", ReassemblyBuffer.size());
        ReassemblyBuffer.clear();
        return;
    }
    size_t at;
    while ((at = ReassemblyBuffer.find(kBlockEnd)) != std::string::npos) {
        const std::string block = ReassemblyBuffer.substr(0, at);
        ReassemblyBuffer.erase(0, at + 4);
        DispatchReplies(block);
    }
    if (!ReassemblyBuffer.empty()) {
        const std::string block = std::move(ReassemblyBuffer);
        ReassemblyBuffer.clear();
        DispatchReplies(block);
    }
}

void CLWNetClient::DispatchReplies(const std::string& text)
{
    std::vector<std::string> replies;
    SplitText(TrimText(text), ";", replies);
    for (const std::string& reply : replies) {
        if (!reply.empty())
            DispatchReply(reply);
    }
}

void CLWNetClient::AddPendingCommand(const std::string& line)
{
    std::string text = line;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    CriticalSectionLock lock(PendingLock);
    if (PendingCommands.size() > 10)
        PendingCommands.clear();
    PendingCommands.push_back(PendingCommand{std::move(text), GetLocalTimeMs()});
}

bool CLWNetClient::MatchPendingCommand(const std::string& reply)
{
    CriticalSectionLock lock(PendingLock);
    const int64_t now = GetLocalTimeMs();
    const int64_t timeout = CommandResponseTimeout;
    bool matched = false;
    for (auto entry = PendingCommands.begin(); entry != PendingCommands.end();) {
        const int64_t age = now - entry->SentAt;
        if (age >= 0 && age < timeout && EchoesCommand(reply, entry->Text)) {
            matched = true;
            entry = PendingCommands.erase(entry);
        } else if (age > timeout || age < 0) {
            entry = PendingCommands.erase(entry);
        } else {
            ++entry;
        }
    }
    return matched;
}

int CLWNetClient::QueueCommand(const std::string& line, Echo echo, Answer answer)
{
    if (line.find_first_of("\r\n") != std::string::npos) {
        const std::string shown = ReplaceAll(ReplaceAll(line, "\r", "\\r"), "\n", "\\n");
        CAppLogFile::GetInstance()->Print("command refused, its arguments hold a line break: %s", shown.c_str());
        return 0;
    }
    if (answer == Answer::ParamInfo)
        ReplyAwaited = 1;
    else if (answer == Answer::LayoutJson)
        LayoutReplyAwaited = 1;
    const std::string wire = line + "\r\n";
    if (echo == Echo::Pending)
        AddPendingCommand(wire);
    return SendData(wire.data(), static_cast<int>(wire.size()));
}
