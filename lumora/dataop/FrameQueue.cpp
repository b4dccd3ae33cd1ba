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
    CriticalSectionLock guard(Lock);
    if (FreeList.empty())
        return -1;
    std::unique_ptr<FrameBuffer> buffer = std::move(FreeList.front());
    FreeList.pop_front();
    std::memcpy(buffer->Data.data(), data, static_cast<size_t>(length));
    buffer->Length = length;
    buffer->Stamp = GetTickCount();
    ReadyList.push_back(std::move(buffer));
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
    std::unique_ptr<FrameBuffer> buffer = std::move(ReadyList.front());
    ReadyList.pop_front();
    // Trading buffers instead of copying: the queue's buffers keep the full capacity.
    into.Data.resize(FrameBuffer::kCapacity);
    into.Data.swap(buffer->Data);
    into.Length = buffer->Length;
    into.Stamp = buffer->Stamp;
    FreeList.push_back(std::move(buffer));
    return true;
}

void FrameQueue::Wake()
{
    CriticalSectionLock guard(Lock);
    m_woken = true;
    m_changed.notify_all();
}

int FrameQueue::ReadyCount()
{
    CriticalSectionLock guard(Lock);
    return static_cast<int>(ReadyList.size());
}
