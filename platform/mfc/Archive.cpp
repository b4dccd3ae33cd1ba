/*
 * Moves bytes between callers and a CFile through one vector that serves either direction: when
 * storing it holds bytes not yet written, when loading it holds the last block read, with m_next
 * marking how much has been handed out. Read refills it through Fill, and Write empties it through
 * Flush. Errors only set m_failed, which nothing here clears.
 */
#include "platform/mfc/Archive.h"

#include <algorithm>
#include <cstring>

// A bufferSize below 64, negative ones included, becomes 64 before the cast to size_t.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file), m_loading((mode & load) != 0), m_capacity(static_cast<size_t>(std::max(bufferSize, 64)))
{
    m_buffer.reserve(m_capacity);
}

CArchive::~CArchive()
{
    if (!m_loading)
        Flush();
}

void CArchive::Flush()
{
    if (m_file == nullptr)
        return;
    if (m_loading) {
        const size_t unread = m_buffer.size() - m_next;
        // Seeks back over the unread tail: with 4096 bytes read and 10 handed out, the file moves
        // back 4086.
        if (unread > 0 && m_file->Seek(-static_cast<LONGLONG>(unread), CFile::current) == CFile::kError)
            m_failed = true;
        m_buffer.clear();
        m_next = 0;
        return;
    }
    if (!m_buffer.empty() && !m_file->Write(m_buffer.data(), static_cast<UINT>(m_buffer.size())))
        m_failed = true;
    m_buffer.clear();
}

bool CArchive::Fill()
{
    m_buffer.resize(m_capacity);
    const UINT got = m_file != nullptr ? m_file->Read(m_buffer.data(), static_cast<UINT>(m_capacity)) : 0;
    m_buffer.resize(got);
    m_next = 0;
    return got > 0;
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!m_loading || buffer == nullptr) {
        m_failed = true;
        return 0;
    }
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_next == m_buffer.size() && !Fill()) {
            m_failed = true;
            break;
        }
        const size_t take = std::min<size_t>(count - done, m_buffer.size() - m_next);
        std::memcpy(out + done, m_buffer.data() + m_next, take);
        m_next += take;
        done += static_cast<UINT>(take);
    }
    return done;
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (m_loading || (buffer == nullptr && count > 0)) {
        m_failed = true;
        return;
    }
    const auto* in = static_cast<const BYTE*>(buffer);
    if (m_buffer.size() + count > m_capacity)
        Flush();
    // Either the flush above ran or the buffer was already empty, so writing straight to the file
    // keeps the byte order.
    if (count >= m_capacity) {
        if (m_file == nullptr || !m_file->Write(in, count))
            m_failed = true;
        return;
    }
    m_buffer.insert(m_buffer.end(), in, in + count);
}
