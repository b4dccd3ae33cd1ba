#pragma once
// Resources from a folder: an index file "uires.idx" in the folder maps each
// "TYPE:NAME" to a file below the folder:
//   <resource><LAYOUT><file name="XML_MAINWND" path="xml/dlg_main.xml"/></LAYOUT>...</resource>
// Types and names compare without regard to case. A path that leaves the folder
// (absolute, or through "..") is refused with a log line.
#include <map>
#include <string>
#include <utility>

namespace SOUI {

class SXmlDoc;

class SResProviderFiles {
public:
    static constexpr const wchar_t* kIndexFile = L"uires.idx";

    // False when the folder has no readable index.
    bool Init(const std::wstring& folder);
    const std::wstring& GetFolder() const { return m_folder; }
    // The file of a resource, empty when the index does not name it.
    std::wstring GetResourcePath(const std::wstring& type, const std::wstring& name) const;
    // "TYPE:NAME".
    std::wstring GetResourcePath(const std::wstring& typeAndName) const;
    bool LoadXml(SXmlDoc& doc, const std::wstring& typeAndName) const;

private:
    std::wstring m_folder;
    std::map<std::pair<std::wstring, std::wstring>, std::wstring> m_files;
};

} // namespace SOUI
