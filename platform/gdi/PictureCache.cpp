/*
 * Maps file paths to decoded pictures so that repeated and simultaneous loads can share one
 * decode. Load looks the path up under m_lock; the first caller inserts a slot, decodes with no
 * lock held and publishes the result under the slot's own lock, while others with the same stamp
 * block in WaitFor. Keep then counts a good picture against the budget, and Trim evicts from the
 * old end of m_recent. Forget and Trim take no lock themselves and need m_lock held by the caller.
 */
#include "platform/gdi/PictureCache.h"

#include "platform/base/ProcessInstance.h"

#include <sys/stat.h>

namespace {

constinit ProcessInstance<PictureCache> g_pictureCache;

size_t BytesOf(const DecodedPicture& picture) { return sizeof picture + picture.pixels.size(); }

std::shared_ptr<const DecodedPicture> DecodeShared(const std::string& path, std::string* error)
{
    auto decoded = PictureDecoder::Decode(path, error);
    return decoded ? std::make_shared<const DecodedPicture>(std::move(*decoded)) : nullptr;
}

} // namespace

PictureCache& PictureCache::Instance()
{
    return *g_pictureCache.Get([] { return new PictureCache; });
}

std::shared_ptr<const DecodedPicture> PictureCache::Load(const std::string& path, std::string* error)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return DecodeShared(path, error); // nothing to key it by: the decoder gives the reason
    // Taken before decoding, so if the file's stamp changes during the decode the next Load sees a
    // mismatch and reads it again.
    const Stamp stamp{static_cast<long long>(status.st_size),
                      static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec,
                      static_cast<unsigned long long>(status.st_ino)};

    std::shared_ptr<Slot> slot;
    bool decodeHere = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_slots.find(path);
        if (found != m_slots.end() && found->second->stamp == stamp) {
            slot = found->second;
            // A slot still being decoded isn't in m_recent, and its recent iterator means nothing
            // until Keep sets it.
            if (slot->kept)
                m_recent.splice(m_recent.begin(), m_recent, slot->recent);
        } else {
            // A stale slot has to go first, because emplace doesn't replace an existing entry.
            // Threads waiting on it hold their own shared_ptr.
            Forget(path);
            slot = std::make_shared<Slot>();
            slot->stamp = stamp;
            m_slots.emplace(path, slot);
            ++m_decodes;
            decodeHere = true;
        }
    }
    if (!decodeHere)
        return WaitFor(*slot, error);

    std::string reason;
    const auto picture = DecodeShared(path, &reason);
    {
        std::lock_guard<std::mutex> guard(slot->lock);
        slot->picture = picture;
        slot->error = reason;
        slot->done = true;
    }
    slot->decoded.notify_all();
    Keep(path, slot);
    if (picture == nullptr && error != nullptr)
        *error = reason;
    return picture;
}

std::shared_ptr<const DecodedPicture> PictureCache::WaitFor(Slot& slot, std::string* error)
{
    std::unique_lock<std::mutex> lock(slot.lock);
    slot.decoded.wait(lock, [&] { return slot.done; });
    if (slot.picture == nullptr && error != nullptr)
        *error = slot.error;
    return slot.picture;
}

void PictureCache::Keep(const std::string& path, const std::shared_ptr<Slot>& slot)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_slots.find(path);
    // A newer stamp of the file may have taken the path while this one decoded.
    if (found == m_slots.end() || found->second != slot)
        return;
    // Failures and pictures over the whole budget leave the map, so a later Load decodes again;
    // threads already waiting still get this result from the slot.
    if (slot->picture == nullptr || BytesOf(*slot->picture) > m_budget) {
        m_slots.erase(found);
        return;
    }
    slot->bytes = BytesOf(*slot->picture);
    slot->kept = true;
    m_recent.push_front(path);
    slot->recent = m_recent.begin();
    m_held += slot->bytes;
    Trim();
}

void PictureCache::Forget(const std::string& path)
{
    const auto found = m_slots.find(path);
    if (found == m_slots.end())
        return;
    if (found->second->kept) {
        m_held -= found->second->bytes;
        m_recent.erase(found->second->recent);
    }
    m_slots.erase(found);
}

void PictureCache::Trim()
{
    // With a budget of 100 and pictures of 30, 40 and 50 from oldest to newest, dropping the 30
    // leaves 90 and the loop ends.
    while (m_held > m_budget && !m_recent.empty()) {
        // Copied because Forget erases the list node that holds the string.
        const std::string oldest = m_recent.back();
        Forget(oldest);
    }
}

void PictureCache::SetBudget(size_t bytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_budget = bytes;
    Trim();
}

size_t PictureCache::HeldBytes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_held;
}

long PictureCache::Decodes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_decodes;
}
