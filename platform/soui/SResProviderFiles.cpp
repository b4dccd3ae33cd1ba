/*
 * Resolves resources of a folder through a map that Init fills from the index file. Lookups
 * uppercase type and name the same way as Init does, then join the folder with the stored relative
 * path. LoadXml builds on GetResourcePath and logs whether the name was missing or the file failed
 * to load.
 */
#include "platform/soui/SResProviderFiles.h"

#include "platform/soui/SLogManager.h"
#include "platform/soui/SXmlDoc.h"

#include <cwctype>

namespace SOUI {

namespace {

std::wstring Upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

// Checks the path component by component, so "a/../b" is refused while a file called "a..b"
// passes. An empty path is refused too.
bool StaysInside(const std::wstring& path)
{
    if (path.empty() || path[0] == L'/' || path[0] == L'\\')
        return false;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find_first_of(L"/\\", start);
        if (path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start) == L"..")
            return false;
        if (end == std::wstring::npos)
            return true;
        start = end + 1;
    }
}

} // namespace

bool SResProviderFiles::Init(const std::wstring& folder)
{
    m_folder = folder;
    // Trailing slashes go because the lookups add their own; a lone "/" is kept as the root.
    while (m_folder.size() > 1 && m_folder.back() == L'/')
        m_folder.pop_back();
    // Cleared before loading, so a failed Init leaves no entries of an earlier folder behind.
    m_files.clear();
    SXmlDoc index;
    if (!index.load_file(m_folder + L"/" + kIndexFile)) {
        SLogManager::Info(L"resource folder without a readable index: " + m_folder);
        return false;
    }
    for (SXmlNode type = index.root().first_child(); type; type = type.next_sibling()) {
        for (SXmlNode file = type.child(L"file"); file; file = file.next_sibling(L"file")) {
            std::wstring path = file.attribute(L"path");
            for (wchar_t& c : path) {
                // Backslashes become slashes so that the stored paths use one separator.
                if (c == L'\\')
                    c = L'/';
            }
            if (!StaysInside(path)) {
                SLogManager::Info(L"resource path refused: " + type.name() + L":" + file.attribute(L"name"));
                // A refused entry is skipped and the rest of the index still loads.
                continue;
            }
            // If the index repeats a type and name, the later entry wins.
            m_files[{Upper(type.name()), Upper(file.attribute(L"name"))}] = path;
        }
    }
    return true;
}

std::wstring SResProviderFiles::GetResourcePath(const std::wstring& type, const std::wstring& name) const
{
    const auto found = m_files.find({Upper(type), Upper(name)});
    return found != m_files.end() ? m_folder + L"/" + found->second : L"";
}

std::wstring SResProviderFiles::GetResourcePath(const std::wstring& typeAndName) const
{
    const size_t colon = typeAndName.find(L':');
    // The first colon separates type and name; text without one resolves to nothing.
    if (colon == std::wstring::npos)
        return L"";
    return GetResourcePath(typeAndName.substr(0, colon), typeAndName.substr(colon + 1));
}

bool SResProviderFiles::LoadXml(SXmlDoc& doc, const std::wstring& typeAndName) const
{
    const std::wstring path = GetResourcePath(typeAndName);
    if (path.empty()) {
        SLogManager::Info(L"no resource " + typeAndName);
        return false;
    }
    if (!doc.load_file(path)) {
        SLogManager::Info(L"resource " + typeAndName + L" does not parse");
        return false;
    }
    return true;
}

} // namespace SOUI
