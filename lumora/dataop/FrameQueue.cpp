#include "lumora/dataop/FrameQueue.h"

#include "platform/base/Time.h"

#include <chrono>
#include <cstring>
#include <mutex>

FrameQueue::FrameQueue()
{
    InitializeCriticalSection(&Lock);
}

FrameQueue::~FrameQueue()
{
    FreeAll();
    DeleteCriticalSection(&Lock);
}

void FrameQueue::Allocate(int count)
{
    CriticalSectionLock guard(Lock);
    m_woken = false;
    while (static_cast<int>(ReadyList.size() + FreeList.size()) < count)
        FreeList.push_back(std::make_unique<FrameBuffer>());
}

void FrameQueue::FreeAll()
{
    CriticalSectionLock guard(Lock);
    ReadyList.clear();
    FreeList.clear();
}

int FrameQueue::PushFrame(const uint8_t* data, int length)
{
    if (data == nullptr || length < 0 || length >= FrameBuffer::kCapacity)
        return -1;
    {
        CriticalSectionLock guard(Lock);
        if (FreeList.empty())
            return -1;
        // Buffers move between the lists with their nodes: nothing is allocated.
        ReadyList.splice(ReadyList.end(), FreeList, FreeList.begin());
        FrameBuffer& buffer = *ReadyList.back();
        std::memcpy(buffer.Data.get(), data, static_cast<size_t>(length));
        buffer.Length = length;
        buffer.Stamp = GetTickCount();
    }
    // Woken after the lock is left, the play thread does not wake only to wait for it.
    m_changed.notify_all();
    return 0;
}

bool FrameQueue::PopFrame(FrameBuffer& into)
{
    return WaitFrame(into, 0);
}

bool FrameQueue::WaitFrame(FrameBuffer& into, DWORD milliseconds)
{
    std::unique_lock<std::recursive_mutex> guard(Lock.mutex);
    if (milliseconds != 0)
        m_changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                           [this] { return !ReadyList.empty() || m_woken; });
    if (m_woken) {
        m_woken = false;
        return false;
    }
    if (ReadyList.empty())
        return false;
    FrameBuffer& buffer = *ReadyList.front();
    // Trading buffers instead of copying: all have the same capacity.
    into.Data.swap(buffer.Data);
    into.Length = buffer.Length;
    into.Stamp = buffer.Stamp;
    // The buffer just used is the next one filled, so a playing preview keeps
    // reusing the same few buffers while they are still in the cache.
    FreeList.splice(FreeList.begin(), ReadyList, ReadyList.begin());
    return true;
}

void FrameQueue::Wake()
{
    {
        CriticalSectionLock guard(Lock);
        m_woken = true;
    }
    m_changed.notify_all();
}

int FrameQueue::ReadyCount()
{
    CriticalSectionLock guard(Lock);
    return static_cast<int>(ReadyList.size());
}
