#pragma once
// The framework's archive: values stored to or loaded from a file through a
// buffer. Flush puts the archive's position and the file's together again, so
// that an object may then read or write the file itself (as a picture does).
// Nothing is thrown: a read that came short or a write the file refused leaves
// the archive failed (IsFailed), and short values read as 0.
#include "platform/mfc/File.h"

#include <vector>

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    // A storing archive writes what it still holds.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_loading ? TRUE : FALSE; }
    BOOL IsStoring() const { return m_loading ? FALSE : TRUE; }
    CFile* GetFile() const { return m_file; }
    bool IsFailed() const { return m_failed; }

    // Storing: writes the buffer to the file. Loading: gives back to the file
    // what was read ahead, so the file stands where the archive does.
    void Flush();
    void Close() { Flush(); }

    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    CArchive& operator<<(BYTE value) { return Put(value); }
    CArchive& operator<<(WORD value) { return Put(value); }
    CArchive& operator<<(DWORD value) { return Put(value); }
    CArchive& operator<<(LONG value) { return Put(value); }
    CArchive& operator<<(LONGLONG value) { return Put(value); }
    CArchive& operator>>(BYTE& value) { return Get(value); }
    CArchive& operator>>(WORD& value) { return Get(value); }
    CArchive& operator>>(DWORD& value) { return Get(value); }
    CArchive& operator>>(LONG& value) { return Get(value); }
    CArchive& operator>>(LONGLONG& value) { return Get(value); }

private:
    // Values are kept little-endian, as the files of the system's platform.
    template <class T>
    CArchive& Put(T value)
    {
        Write(&value, sizeof value);
        return *this;
    }
    template <class T>
    CArchive& Get(T& value)
    {
        if (Read(&value, sizeof value) != sizeof value)
            value = 0;
        return *this;
    }
    bool Fill();

    CFile* m_file;
    bool m_loading;
    size_t m_capacity;
    std::vector<BYTE> m_buffer;
    // Loading: the next byte of the buffer to hand out.
    size_t m_next = 0;
    bool m_failed = false;
};
