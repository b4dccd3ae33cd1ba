#include "lumora/dataop/NetTcpC.h"

#include "lumora/foundation/AppLogFile.h"
#include "platform/base/Time.h"
#include "platform/ui/WinUser.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool IsTransient(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

bool SetBlocking(int socket, bool blocking)
{
    const int flags = ::fcntl(socket, F_GETFL, 0);
    if (flags < 0)
        return false;
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return ::fcntl(socket, F_SETFL, wanted) == 0;
}

// Waits until a non-blocking connect has finished; true only when it succeeded.
bool AwaitConnect(int socket, DWORD milliseconds)
{
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        pollfd entry{socket, POLLOUT, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(deadline - now));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        int error = 0;
        socklen_t length = sizeof(error);
        return ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
}

// Joins a thread of the client. The UI thread keeps handling messages that other
// threads send it meanwhile, since the thread waited for may be one of them.
void WaitThreadEnd(HANDLE thread)
{
    if (thread == nullptr)
        return;
    WaitPumpingSent(thread, INFINITE);
    CloseHandle(thread);
}

// The answer of a message sent on behalf of the receive thread.
struct SentCall {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    LRESULT result = 0;
};

} // namespace

CNetTcpC::CNetTcpC()
{
    InitializeCriticalSection(&SendLock);
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_stopEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
}

CNetTcpC::~CNetTcpC()
{
    StopThreads();
    CloseHandle(m_stopEvent);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    DeleteCriticalSection(&SendLock);
}

void CNetTcpC::OnDisconnect() {}

int CNetTcpC::Reconnect()
{
    std::string address;
    int port;
    {
        std::lock_guard<std::mutex> guard(m_addressLock);
        address = Address;
        port = Port;
    }
    return Connect(address, port);
}

int CNetTcpC::Connect(const std::string& address, int port)
{
    std::lock_guard<std::mutex> serial(m_connectLock);
    {
        std::lock_guard<std::mutex> guard(m_addressLock);
        Address = address;
        Port = port;
    }
    if (Connected == 1 || m_stopping)
        return 0;

    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port & 0xffff));
    if (::inet_pton(AF_INET, address.c_str(), &server.sin_addr) != 1)
        return 0;

    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return 0;
    bool ready = SetBlocking(socket, false);
    if (ready) {
        const int started = ::connect(socket, reinterpret_cast<const sockaddr*>(&server), sizeof(server));
        ready = started == 0 || (errno == EINPROGRESS && AwaitConnect(socket, m_timings.ConnectWait));
    }
    if (!ready || !SetBlocking(socket, true)) {
        ::close(socket);
        return 0;
    }

    Socket = socket;
    Connected = 1;
    BYTE idle = 0;
    if (Running.compare_exchange_strong(idle, 1) && !StartReceiveThread()) {
        Socket = -1;
        Running = 0;
        Connected = 0;
        ::close(socket);
        return 0;
    }
    Sleep(m_timings.ConnectSettle);
    return 1;
}

bool CNetTcpC::StartReceiveThread()
{
    HANDLE previous;
    {
        std::lock_guard<std::mutex> guard(m_threadLock);
        if (m_stopping)
            return false;
        previous = m_receiveThread;
        m_receiveThread = CreateThread(nullptr, 0, &CNetTcpC::ThreadServer, this, 0, nullptr);
        if (m_receiveThread == nullptr) {
            m_receiveThread = previous;
            return false;
        }
    }
    // The previous receive thread has left its loop already and only finishes its tail.
    WaitThreadEnd(previous);
    return true;
}

void CNetTcpC::StartReconnectThread()
{
    HANDLE previous;
    {
        std::lock_guard<std::mutex> guard(m_threadLock);
        // Marked before the thread runs, so that only one reconnect thread ever runs.
        BYTE idle = 0;
        if (m_stopping || !ReconnectState.compare_exchange_strong(idle, 1))
            return;
        previous = m_reconnectThread;
        m_reconnectThread = CreateThread(nullptr, 0, &CNetTcpC::ReconnectThread, this, 0, nullptr);
        if (m_reconnectThread == nullptr) {
            ReconnectState = 0;
            m_reconnectThread = previous;
            return;
        }
    }
    WaitThreadEnd(previous);
}

void CNetTcpC::StopThreads()
{
    {
        std::lock_guard<std::mutex> guard(m_threadLock);
        m_stopping = true;
    }
    AutoReconnect = 0;
    ReconnectState = 0;
    SetEvent(m_stopEvent);
    BYTE running = 1;
    Running.compare_exchange_strong(running, 2);
    Wake();

    HANDLE receive;
    HANDLE reconnect;
    {
        std::lock_guard<std::mutex> guard(m_threadLock);
        receive = m_receiveThread;
        reconnect = m_reconnectThread;
        m_receiveThread = nullptr;
        m_reconnectThread = nullptr;
    }
    WaitThreadEnd(reconnect);
    WaitThreadEnd(receive);
}

int CNetTcpC::SendData(const char* bytes, int length)
{
    if (Running != 1 || length < 0 || (bytes == nullptr && length > 0))
        return 0;
    {
        CriticalSectionLock lock(SendLock);
        if (SendLength + length >= SendCapacity)
            return 0;
        std::memcpy(SendBuffer.data() + SendLength, bytes, static_cast<size_t>(length));
        SendLength += length;
    }
    Wake();
    return 1;
}

int CNetTcpC::PostToOwner(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND owner = OwnerWindow;
    if (owner == nullptr || !IsWindow(owner))
        return 0;
    return ::PostMessage(owner, message, wParam, lParam) ? 1 : 0;
}

LRESULT CNetTcpC::SendToOwner(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND owner = OwnerWindow;
    if (owner == nullptr || !IsWindow(owner))
        return 0;
    if (IsUiThread())
        return ::SendMessage(owner, message, wParam, lParam);
    // A helper thread does the blocking send, so this thread can stop waiting for it.
    auto call = std::make_shared<SentCall>();
    std::thread([call, owner, message, wParam, lParam] {
        const LRESULT result = ::SendMessage(owner, message, wParam, lParam);
        std::lock_guard<std::mutex> guard(call->lock);
        call->result = result;
        call->done = true;
        call->finished.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(call->lock);
    while (!call->done && !m_stopping)
        call->finished.wait_for(lock, std::chrono::milliseconds(m_timings.PollCycle));
    return call->done ? call->result : 0;
}

DWORD CNetTcpC::ThreadServer(LPVOID self)
{
    static_cast<CNetTcpC*>(self)->ServeLink();
    CAppLogFile::GetInstance()->Print("\n The thread ThreadServer is exit! \n");
    return 0;
}

void CNetTcpC::ServeLink()
{
    const int socket = Socket;
    const auto chunk = std::make_unique<char[]>(ReceiveCapacity);
    pollfd watched[2] = {{socket, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    LastReceive = GetTickCount();
    // A link made after the server has answered this client resumes that conversation,
    // which may well stay idle: its keep-alives are due from its start, or the silence
    // would end every such link.
    LastActivity = m_answered ? LastReceive.load() : 0;

    while (Running == 1 && !m_stopping) {
        const DWORD now = GetTickCount();
        if (now - LastReceive > m_timings.SilenceLimit) {
            ExitReason = 0;
            break;
        }
        const FlushResult flushed = FlushSend(socket);
        if (!flushed.sent && flushed.error != 0) {
            // A failed send means the link is gone just as a failed receive does.
            ExitReason = 0;
            break;
        }
        // The keep-alive asks for an answer; only that answer restarts the silence
        // clock, so a server that takes the requests and never replies is lost.
        if (!flushed.sent && LastActivity != 0 && now - LastActivity > m_timings.KeepAliveInterval) {
            SendKeepAlive();
            LastActivity = GetTickCount();
        }

        watched[0].revents = 0;
        watched[1].revents = 0;
        if (::poll(watched, 2, static_cast<int>(m_timings.PollCycle)) <= 0)
            continue;
        if (watched[1].revents & POLLIN)
            DrainWake();
        if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;

        LastActivity = GetTickCount();
        const ssize_t received = ::recv(socket, chunk.get(), ReceiveCapacity, MSG_DONTWAIT);
        if (received < 0 && IsTransient(errno))
            continue;
        if (received <= 0) {
            ExitReason = 0;
            break;
        }
        if (!ReceiveChunk(chunk.get(), static_cast<int>(received))) {
            ExitReason = 1;
            break;
        }
    }

    ::close(socket);
    Socket = -1;
    LastActivity = 0;
    // A frame cut off by the end of this link never completes; left in the buffer it
    // would swallow the first reply of the next link.
    ReceiveLength = 0;
    ReceiveScanned = 0;
    const bool lost = ExitReason == 0;
    if (lost)
        ExitReason = -1;
    Running = 0;
    Connected = 0;
    if (lost) {
        OnDisconnect();
        if (AutoReconnect == 1)
            StartReconnectThread();
    }
}

bool CNetTcpC::ReceiveChunk(const char* data, int length)
{
    if (static_cast<long long>(ReceiveLength) + length >= m_receiveLimit) {
        // Nothing buffered can still become a frame: start afresh rather than refuse
        // every later chunk.
        CAppLogFile::GetInstance()->Print("receive buffer full without a complete frame; %d bytes dropped",
                                          ReceiveLength);
        ReceiveLength = 0;
        ReceiveScanned = 0;
        if (length >= m_receiveLimit)
            return true;
    }
    const size_t needed = static_cast<size_t>(ReceiveLength + length);
    if (needed > ReceiveBuffer.size())
        ReceiveBuffer.resize(std::min(std::max(needed, 2 * ReceiveBuffer.size()), static_cast<size_t>(m_receiveLimit)));
    std::memcpy(ReceiveBuffer.data() + ReceiveLength, data, static_cast<size_t>(length));
    ReceiveLength += length;

    while (char* frame = FindFrame()) {
        // Bytes that never make a frame are no answer: a server sending only garbage
        // is as silent as one sending nothing.
        LastReceive = GetTickCount();
        m_answered = true;
        const int keep = HandleFrame(frame);
        ConsumeFrame();
        if (keep == 0)
            return false;
    }
    return true;
}

CNetTcpC::FlushResult CNetTcpC::FlushSend(int socket)
{
    int offset;
    int length;
    {
        CriticalSectionLock lock(SendLock);
        offset = SendOffset;
        length = SendLength;
    }
    FlushResult result;
    if (length == 0)
        return result;

    for (int attempt = 0; attempt < 5; ++attempt) {
        // Bytes below SendLength never move while queued, so they are read outside the lock.
        const ssize_t sent = ::send(socket, SendBuffer.data() + offset, static_cast<size_t>(length - offset),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (!IsTransient(errno))
                return FlushResult{false, errno};
            return result;
        }
        LogSent(SendBuffer.data() + offset, static_cast<int>(sent));
        result.sent = true;
        CriticalSectionLock lock(SendLock);
        SendOffset += static_cast<int>(sent);
        if (SendOffset == SendLength) {
            SendOffset = 0;
            SendLength = 0;
            return result;
        }
        offset = SendOffset;
        length = SendLength;
    }
    return result;
}

void CNetTcpC::LogSent(const char* bytes, int count)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string text(bytes, static_cast<size_t>(count));
    CAppLogFile::GetInstance()->Print("\n %.4u-%.2u-%.2u %.2u:%.2u:%.2u.%.3u: Send data = %s; len = %d \n",
                                      unsigned{now.wYear}, unsigned{now.wMonth}, unsigned{now.wDay},
                                      unsigned{now.wHour}, unsigned{now.wMinute}, unsigned{now.wSecond},
                                      unsigned{now.wMilliseconds}, text.c_str(), count);
}

DWORD CNetTcpC::ReconnectThread(LPVOID self)
{
    static_cast<CNetTcpC*>(self)->RunReconnect();
    return 0;
}

void CNetTcpC::RunReconnect()
{
    for (;;) {
        while (AutoReconnect == 1 && !m_stopping) {
            if (Reconnect() != 0 || ReconnectState != 1 || AutoReconnect != 1)
                break;
            if (!PauseBeforeNextAttempt() || ReconnectState != 1)
                break;
        }
        ReconnectState = 0;
        // A link that dropped again while this thread was finishing found reconnection
        // busy and started none: carry on for it.
        if (AutoReconnect != 1 || m_stopping || Connected == 1)
            return;
        BYTE idle = 0;
        if (!ReconnectState.compare_exchange_strong(idle, 1))
            return;
    }
}

bool CNetTcpC::PauseBeforeNextAttempt()
{
    // Counted on the tick count, as the link's silences are, so that the pause follows
    // the same clock; looked at every receive cycle.
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        const ULONGLONG waited = GetTickCount64() - start;
        if (waited >= m_timings.ReconnectPause)
            return true;
        const auto step = static_cast<DWORD>(std::min<ULONGLONG>(m_timings.PollCycle, m_timings.ReconnectPause - waited));
        if (WaitForSingleObject(m_stopEvent, step) == WAIT_OBJECT_0)
            return false;
    }
}

void CNetTcpC::Wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof(one));
}

void CNetTcpC::DrainWake()
{
    uint64_t count;
    [[maybe_unused]] const ssize_t drained = ::read(m_wakeFd, &count, sizeof(count));
}
