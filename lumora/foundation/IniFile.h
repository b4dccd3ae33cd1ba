#pragma once
// A small ini reader: the lines of a file, and its key=value pairs with every
// section in one table.
#include "lumora/foundation/StdioFileEx.h"

#include <map>
#include <string>
#include <vector>

class CIniFile {
public:
    CIniFile() = default;
    virtual ~CIniFile() = default;

    int Load(const std::wstring& path);
    // The first occurrence of a key wins; section headers and ";" comments are
    // skipped, as are lines without "=" or starting with it.
    int Parse(std::map<std::wstring, std::wstring>& table) const;

private:
    std::vector<std::wstring> m_lines;
    int m_read = 0;
    CStdioFileEx m_file;
    std::wstring m_path;
};
