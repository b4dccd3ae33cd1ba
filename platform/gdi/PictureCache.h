#pragma once
// Pictures decoded from files, shared read-only by every loader of the same file
// (CImage, the GDI+ bitmap, the XML kit's images), so a skin picture is inflated
// once however many windows, tiles and previews load it. Any thread may load;
// two threads asking for one file at once wait for one decode.
//
// An entry is the file's path with its size, modification time and inode: a file
// changed or replaced on disk is decoded again and its old picture dropped.
// Memory: the decoded bytes held stay within a budget (kDefaultBudgetBytes);
// beyond it the least recently loaded pictures are dropped first. A holder's
// shared_ptr keeps a dropped picture alive until it lets go; a picture larger
// than the whole budget is handed out and not kept.
#include "platform/gdi/PictureDecoder.h"

#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class PictureCache {
public:
    static constexpr size_t kDefaultBudgetBytes = 64u * 1024 * 1024;

    static PictureCache& Instance();

    // The file's picture, or nullptr with the decoder's reason in error. A failed
    // decode is not kept, so a file that appears or is mended later is read.
    std::shared_ptr<const DecodedPicture> Load(const std::string& path, std::string* error);

    // Drops the least recently loaded pictures until the rest fit.
    void SetBudget(size_t bytes);
    size_t HeldBytes() const;
    // Decodes started since the process started: one per file and stamp, failed ones too.
    long Decodes() const;

    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

private:
    PictureCache() = default;

    struct Stamp {
        long long size = 0;
        long long modifiedNs = 0;
        unsigned long long inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    // One decode of one file; later askers wait on `decoded` until `done`.
    struct Slot {
        Stamp stamp;
        std::mutex lock;
        std::condition_variable decoded;
        bool done = false;
        std::shared_ptr<const DecodedPicture> picture;
        std::string error;
        // Set once the decoded picture counts against the budget.
        bool kept = false;
        size_t bytes = 0;
        std::list<std::string>::iterator recent;
    };

    static std::shared_ptr<const DecodedPicture> WaitFor(Slot& slot, std::string* error);
    void Forget(const std::string& path);
    void Keep(const std::string& path, const std::shared_ptr<Slot>& slot);
    void Trim();

    mutable std::mutex m_lock;
    std::unordered_map<std::string, std::shared_ptr<Slot>> m_slots;
    // Paths of kept pictures, the most recently loaded first.
    std::list<std::string> m_recent;
    size_t m_budget = kDefaultBudgetBytes;
    size_t m_held = 0;
    long m_decodes = 0;
};
