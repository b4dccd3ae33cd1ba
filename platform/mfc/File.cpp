/*
 * Implements file access on POSIX descriptors. Open translates the framework's flags and stores
 * the descriptor with its path; the other calls check that descriptor first and report failure by
 * their result. Reads, writes and seeks share the descriptor's single file position.
 */
#include "platform/mfc/File.h"

#include "platform/base/CodePage.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::~CFile() { Close(); }

BOOL CFile::Open(LPCWSTR path, UINT openFlags)
{
    // Closing comes first, so even a failed Open leaves the object closed with an empty path.
    Close();
    if (path == nullptr)
        return FALSE;
    int flags = O_CLOEXEC;
    // The low two bits hold the access mode: modeCreate | modeWrite is 0x1001, which masks to 1
    // and opens for writing. The value 3 falls to reading.
    switch (openFlags & 0x3) {
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    if (openFlags & modeCreate)
        flags |= (openFlags & modeNoTruncate) ? O_CREAT : O_CREAT | O_TRUNC;
    int fd = -1;
    // A signal can interrupt the open before it finishes; that is retried, not reported.
    do
        fd = ::open(WideToUtf8Bytes(path).c_str(), flags, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return FALSE;
    m_hFile = fd;
    m_path = path;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_hFile == hFileNull || buffer == nullptr)
        return 0;
    auto* next = static_cast<char*>(buffer);
    UINT done = 0;
    // One read may deliver less than asked, so the loop continues until the buffer is full or the
    // file ends. An error after some bytes still returns 0, although the file position has moved.
    while (done < count) {
        const ssize_t got = ::read(m_hFile, next + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return 0;
        if (got == 0)
            break;
        done += static_cast<UINT>(got);
    }
    return done;
}

// Loops over partial writes. FALSE can leave the first part of the data in the file; a null buffer
// is accepted when count is 0.
BOOL CFile::Write(const void* buffer, UINT count)
{
    if (m_hFile == hFileNull || (buffer == nullptr && count > 0))
        return FALSE;
    const auto* next = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t put = ::write(m_hFile, next + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return FALSE;
        done += static_cast<UINT>(put);
    }
    return TRUE;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    // `from` is unsigned, so this one comparison also rejects converted negative values.
    if (m_hFile == hFileNull || from > end)
        return kError;
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    return position < 0 ? kError : static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetPosition() const
{
    if (m_hFile == hFileNull)
        return kError;
    // Moving by 0 from the current place reports the position without changing it.
    const off_t position = ::lseek(m_hFile, 0, SEEK_CUR);
    return position < 0 ? kError : static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const
{
    struct stat info {};
    if (m_hFile == hFileNull || ::fstat(m_hFile, &info) != 0)
        return kError;
    return static_cast<ULONGLONG>(info.st_size);
}

BOOL CFile::Flush() { return m_hFile != hFileNull && ::fsync(m_hFile) == 0 ? TRUE : FALSE; }

// Resetting the handle makes repeated calls harmless, which Open and the destructor rely on.
void CFile::Close()
{
    if (m_hFile != hFileNull)
        ::close(m_hFile);
    m_hFile = hFileNull;
    m_path.clear();
}
