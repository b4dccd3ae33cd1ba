/*
 * Owns skins by name and builds them from XML: LoadSkins creates each child by its tag,
 * initialises it and passes it to AddSkin. Pointers from GetSkin are borrowed and end when the
 * skin is replaced or the pool cleared.
 */
#include "platform/soui/SSkinPool.h"

#include "platform/soui/SApplication.h"
#include "platform/soui/SLogManager.h"

namespace SOUI {

SSkinObjBase* SSkinPool::GetSkin(const std::wstring& name, int scale) const
{
    if (scale != 100)
        return nullptr;
    const auto found = m_skins.find(name);
    return found != m_skins.end() ? found->second.get() : nullptr;
}

void SSkinPool::AddSkin(std::unique_ptr<SSkinObjBase> skin)
{
    const std::wstring name = skin->GetName();
    m_skins[name] = std::move(skin);
}

void SSkinPool::LoadSkins(SXmlNode skins)
{
    for (SXmlNode node = skins.first_child(); node; node = node.next_sibling()) {
        std::unique_ptr<SSkinObjBase> skin(SApplication::getSingleton().CreateSkinByName(node.name()));
        if (!skin) {
            SLogManager::Info(L"unknown skin tag " + node.name());
            continue;
        }
        skin->InitFromXml(node);
        // Checked after InitFromXml because the name comes from the element; an unnamed skin is
        // destroyed here.
        if (skin->GetName().empty()) {
            SLogManager::Info(L"skin without a name: " + node.name());
            continue;
        }
        AddSkin(std::move(skin));
    }
}

} // namespace SOUI
