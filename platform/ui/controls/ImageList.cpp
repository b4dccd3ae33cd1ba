// Image lists: handles to a picture size, checked on every call so that a stale
// or foreign handle is refused rather than read.
#include "platform/ui/controls/Controls.h"

#include <memory>
#include <mutex>
#include <unordered_map>

// The record behind a handle; the address of this object is the handle's value.
struct HIMAGELIST__ {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};

namespace {

// The map owns the records and the mutex guards it, so each lookup and change takes the lock
// first.
struct ImageLists {
    std::mutex mutex;
    std::unordered_map<HIMAGELIST, std::unique_ptr<HIMAGELIST__>> lists;
};

ImageLists& Lists()
{
    // Allocated once and not destroyed, so it can still be used while other static objects are
    // torn down at exit.
    static ImageLists& lists = *new ImageLists();
    return lists;
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    if (cx < 1 || cy < 1)
        return nullptr;
    auto made = std::make_unique<HIMAGELIST__>(HIMAGELIST__{cx, cy, flags});
    // Read before the move below empties the pointer.
    const HIMAGELIST handle = made.get();
    ImageLists& lists = Lists();
    std::lock_guard<std::mutex> lock(lists.mutex);
    lists.lists.emplace(handle, std::move(made));
    return handle;
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    ImageLists& lists = Lists();
    std::lock_guard<std::mutex> lock(lists.mutex);
    return lists.lists.erase(list) != 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    ImageLists& lists = Lists();
    // The lock is held until both sizes are copied, so a destroy on another thread cannot free the
    // record in between.
    std::lock_guard<std::mutex> lock(lists.mutex);
    const auto found = lists.lists.find(list);
    if (found == lists.lists.end() || cx == nullptr || cy == nullptr)
        return FALSE;
    *cx = found->second->cx;
    *cy = found->second->cy;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    ImageLists& lists = Lists();
    std::lock_guard<std::mutex> lock(lists.mutex);
    // No pictures are stored, so a live list counts 0 and an unknown handle gives -1.
    return lists.lists.count(list) != 0 ? 0 : -1;
}
