#pragma once
// The UI definition: the default font, the string and colour tables, the style
// classes and the named ids of the layouts' controls.
//   <uidef><font face="Microsoft YaHei UI Light" size="15"/>
//     <string><title value="Corvane"/></string> <color><grey value="#999999"/></color>
//     <skin>...</skin> <style><class name="cls_title" colorText="#dcdcdc"/></style></uidef>
// Attribute values "@string/NAME" and "@color/NAME" stand for table entries.
// Fonts are described as "face:NAME,size:N,bold:1,italic:1,underline:1"; what a
// description leaves out comes from the default font.
#include "platform/soui/SXmlNode.h"
#include "platform/gdi/WinGdi.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace SOUI {

class SUiDef {
public:
    using Attributes = std::vector<std::pair<std::wstring, std::wstring>>;

    // Reads the tables; the skins are the skin pool's.
    void Load(SXmlNode uidef);
    void SetDefaultFont(const std::wstring& face, int size);
    const std::wstring& DefaultFontFace() const { return m_face; }
    HFONT GetFont(const std::wstring& description);
    HFONT DefaultFont() { return GetFont(L""); }

    std::wstring GetString(const std::wstring& name) const;
    COLORREF GetColor(const std::wstring& name) const;
    // The attributes of a style class, in order; null when there is none.
    const Attributes* GetStyle(const std::wstring& name) const;
    // A table reference becomes the table's value; any other text stays.
    std::wstring Resolve(const std::wstring& value) const;

    void InitNamedIDs(const wchar_t* const names[], const int ids[], int count);
    // 0 when the name has no id.
    int NamedID(const std::wstring& name) const;

private:
    std::wstring m_face = L"Microsoft YaHei UI Light";
    int m_size = 15;
    std::map<std::wstring, std::wstring> m_strings;
    std::map<std::wstring, std::wstring> m_colors;
    std::map<std::wstring, Attributes> m_styles;
    std::map<std::wstring, int> m_namedIds;
    std::map<std::wstring, HFONT> m_fonts;
};

} // namespace SOUI
