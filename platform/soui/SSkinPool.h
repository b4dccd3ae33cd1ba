#pragma once
// The named skins of the UI definition, made by skin tag through the application's
// factories. GetSkin answers null for an unknown name or a scale other than 100.
#include "platform/soui/SSkinObjBase.h"

#include <map>
#include <memory>
#include <string>

namespace SOUI {

class SSkinPool {
public:
    SSkinObjBase* GetSkin(const std::wstring& name, int scale = 100) const;
    // Takes the skin under its name; a later skin of the same name replaces it.
    void AddSkin(std::unique_ptr<SSkinObjBase> skin);
    // Makes one skin of every child element (<imgframe name=".." src=".."/>).
    void LoadSkins(SXmlNode skins);
    void Clear() { m_skins.clear(); }

private:
    std::map<std::wstring, std::unique_ptr<SSkinObjBase>> m_skins;
};

} // namespace SOUI
