#pragma once
// A text file that reads UTF-16 files (recognised by their FF FE byte-order
// mark) and, otherwise, converts each line from a code page.
#include "platform/base/WinTypes.h"

#include <cstdio>
#include <string>

class CStdioFileEx {
public:
    // The framework's open flags that this class looks at, and its own flag for
    // writing UTF-16.
    static constexpr UINT modeRead = 0x0000;
    static constexpr UINT modeWrite = 0x0001;
    static constexpr UINT modeReadWrite = 0x0002;
    static constexpr UINT modeCreate = 0x1000;
    static constexpr UINT typeText = 0x4000;
    static constexpr UINT typeBinary = 0x8000;
    static constexpr UINT modeWriteUnicode = 0x20000;

    CStdioFileEx() = default;
    virtual ~CStdioFileEx();
    CStdioFileEx(const CStdioFileEx&) = delete;
    CStdioFileEx& operator=(const CStdioFileEx&) = delete;

    BOOL Open(const std::wstring& path, UINT openFlags);
    void Close();
    BOOL ReadString(std::wstring& line);
    void WriteString(const std::wstring& text);

    bool IsUnicodeFile() const { return m_isUnicode; }

private:
    void ProbeUnicodeFile(const std::string& path, UINT& openFlags);
    bool ReadUnicodeLine(std::wstring& line);
    bool ReadCodePageLine(std::wstring& line);

    FILE* m_file = nullptr;
    bool m_isUnicode = false;
    UINT m_openFlags = 0;
    int m_codePage = -1;
};
