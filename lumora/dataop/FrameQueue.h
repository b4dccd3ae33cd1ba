#pragma once
// The pictures between a preview's download thread and its play thread: a fixed set
// of buffers that move between the free list and the ready list, so that no
// picture is allocated while the preview plays.
#include "platform/base/Sync.h"

#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>

struct FrameBuffer {
    static constexpr int kCapacity = 0x30400;

    DWORD Stamp = 0;
    // Left unfilled: only the pages a picture is copied into are ever touched.
    std::unique_ptr<uint8_t[]> Data = std::make_unique_for_overwrite<uint8_t[]>(kCapacity);
    int Length = kCapacity;
};

class FrameQueue {
public:
    static constexpr int kBufferCount = 30;

    FrameQueue();
    ~FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Gives the queue its free buffers (again after FreeAll).
    void Allocate(int count = kBufferCount);
    void FreeAll();
    // Copies a picture into the first free buffer; -1 (picture dropped) for null
    // data, a picture that does not fit a buffer, or no free buffer.
    int PushFrame(const uint8_t* data, int length);
    // Hands the oldest ready picture over to `into` and frees its buffer; false
    // when none is ready.
    bool PopFrame(FrameBuffer& into);
    // PopFrame once a picture is ready: false when none came within `milliseconds`
    // or Wake was called.
    bool WaitFrame(FrameBuffer& into, DWORD milliseconds);
    // Ends the current (or the next) WaitFrame at once: a stopping preview calls it.
    void Wake();
    int ReadyCount();

private:
    std::list<std::unique_ptr<FrameBuffer>> ReadyList;
    std::list<std::unique_ptr<FrameBuffer>> FreeList;
    CRITICAL_SECTION Lock;
    // Signalled, under Lock, by a new picture or Wake.
    std::condition_variable_any m_changed;
    bool m_woken = false;
};
