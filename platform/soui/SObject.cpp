/*
 * Feeds an element's attributes to the object in turn, passing values through the application's
 * ResolveString when an application exists.
 */
#include "platform/soui/SObject.h"

#include "platform/soui/SApplication.h"

namespace SOUI {

HRESULT SObject::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) { return E_FAIL; }

BOOL SObject::InitFromXml(SXmlNode node)
{
    if (!node)
        return FALSE;
    for (const auto& [name, value] : node.attributes()) {
        SApplication* app = SApplication::getSingletonPtr();
        // The result is ignored, so one refused attribute doesn't stop the rest.
        SetAttribute(name, app != nullptr ? app->ResolveString(value) : value, TRUE);
    }
    return TRUE;
}

} // namespace SOUI
