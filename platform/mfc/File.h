#pragma once
// The framework's file over a file descriptor. Failures are results, never
// exceptions, so a caller below C code (a library callback) stays safe: Open and
// Write say FALSE, Read gives the bytes it got, Seek gives kError.
#include "platform/mfc/Object.h"

#include <string>

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)

public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // Sharing is not enforced on this platform: the flags are accepted and ignored.
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;
    static constexpr ULONGLONG kError = ~0ULL;

    CFile() = default;
    // Closes the file.
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // modeCreate makes the file (mode 0600) or empties it, unless modeNoTruncate.
    // A file already open is closed first.
    BOOL Open(LPCWSTR path, UINT openFlags);
    // The bytes read: fewer than asked at the end of the file, 0 on an error.
    UINT Read(void* buffer, UINT count);
    // TRUE when every byte was written.
    BOOL Write(const void* buffer, UINT count);
    ULONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG SeekToBegin() { return Seek(0, begin); }
    ULONGLONG GetPosition() const;
    // kError when no file is open.
    ULONGLONG GetLength() const;
    // Puts the written bytes on the disk.
    BOOL Flush();
    void Close();
    const std::wstring& GetFilePath() const { return m_path; }

    int m_hFile = hFileNull;

private:
    std::wstring m_path;
};
