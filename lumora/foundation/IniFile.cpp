/*
 * Keeps the lines of a text file in memory and turns them into a key table on request. Load must
 * come before Parse; after a failed Load there are no lines, and Parse gives an empty table.
 */
#include "lumora/foundation/IniFile.h"

#include <cwctype>

int CIniFile::Load(const std::wstring& path)
{
    m_lines.clear();
    m_read = 0;
    m_path = path;
    if (!m_file.Open(path, CStdioFileEx::modeRead | CStdioFileEx::typeText))
        return 0;
    std::wstring line;
    while (m_file.ReadString(line))
        m_lines.push_back(line);
    m_file.Close();
    m_read = 1;
    return 1;
}

int CIniFile::Parse(std::map<std::wstring, std::wstring>& table) const
{
    table.clear();
    for (const std::wstring& raw : m_lines) {
        size_t start = 0;
        while (start < raw.size() && std::iswspace(static_cast<wint_t>(raw[start])))
            ++start;
        const std::wstring line = raw.substr(start);
        if (line.empty() || line[0] == L'[' || line[0] == L';')
            continue;
        const size_t equals = line.find(L'=');
        if (equals == std::wstring::npos || equals == 0)
            continue;
        // emplace leaves an existing key alone. Spaces around "=" are kept, so "a = b" gives the
        // key "a " and the value " b".
        table.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return 1;
}
