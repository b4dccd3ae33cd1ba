/*
 * Cuts the received bytes into lines, records each one and lets a test stop the receive thread
 * inside a frame. FindFrame notes where the line ends, and ConsumeFrame relies on that to remove
 * it. The test's thread and the receive thread share the record and the hold flags under m_lock,
 * and m_changed wakes whichever side waits.
 */
#include "LineClient.h"

#include <chrono>
#include <cstring>

LineClient::~LineClient()
{
    {
        // Set before StopThreads, which would otherwise wait for a receive thread still blocked in
        // a hold.
        std::lock_guard<std::mutex> guard(m_lock);
        m_ending = true;
        m_changed.notify_all();
    }
    StopThreads();
}

char* LineClient::FindFrame()
{
    char* end = static_cast<char*>(std::memchr(ReceiveBuffer.data(), '\n', static_cast<size_t>(ReceiveLength)));
    if (end == nullptr)
        return nullptr;
    *end = '\0';
    // With "one\ntwo\n" received this is 4, and ConsumeFrame then moves the remaining 4 bytes to
    // the front.
    m_frameEnd = static_cast<int>(end - ReceiveBuffer.data()) + 1;
    return ReceiveBuffer.data();
}

void LineClient::ConsumeFrame()
{
    std::memmove(ReceiveBuffer.data(), ReceiveBuffer.data() + m_frameEnd, static_cast<size_t>(ReceiveLength - m_frameEnd));
    ReceiveLength -= m_frameEnd;
}

int LineClient::HandleFrame(char* frame)
{
    const std::string text = frame;
    if (text == "send") {
        // Sent before m_lock is taken, so the owner can call Frames() while it handles the
        // message.
        SendToOwner(kAskOwner, 0, 0);
    }
    std::unique_lock<std::mutex> lock(m_lock);
    m_frames.push_back(text);
    if (text == "hold") {
        m_held = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released || m_ending; });
        // The next hold waits for its own release.
        m_released = false;
    }
    return text == "bye" ? 0 : 1;
}

int LineClient::SendKeepAlive()
{
    return SendData("ping\r\n", 6);
}

std::vector<std::string> LineClient::Frames() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_frames;
}

bool LineClient::WaitUntilHeld(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_held; });
}

void LineClient::ReleaseHold()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_held = false;
    m_released = true;
    m_changed.notify_all();
}
