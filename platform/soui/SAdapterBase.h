#pragma once
// The adapter of a list view: how many items there are, how an item panel shows
// item `position` (built from the list's item template when it has no children
// yet), and an item's description, which a combo view shows for its selection.
#include "platform/soui/SXmlNode.h"

#include <string>

namespace SOUI {

class SItemPanel;

class SAdapterBase {
public:
    virtual ~SAdapterBase() = default;
    virtual int getCount() = 0;
    virtual void getView(int position, SItemPanel* pItem, SXmlNode xmlTemplate) = 0;
    virtual std::wstring getItemDesc(int position) { return L""; }
};

} // namespace SOUI
