#include "tarn/LangAdapter.h"

#include "platform/soui/SItemPanel.h"
#include "platform/soui/StockEvents.h"

using namespace SOUI;

namespace {

// The child of the item template that shows the item's text.
constexpr int kTextId = 2;

// The click is only accepted: the combo view selects the item itself.
bool AcceptClick(EventArgs*) { return true; }

} // namespace

const CLangAdapter::Item* CLangAdapter::GetItem(int position)
{
    return position >= 0 && static_cast<size_t>(position) < kItems.size() ? &kItems[static_cast<size_t>(position)]
                                                                            : nullptr;
}

void CLangAdapter::getView(int position, SItemPanel* item, SXmlNode xmlTemplate)
{
    const Item* entry = GetItem(position);
    if (entry == nullptr)
        return;
    if (item->GetChildrenCount() == 0)
        item->InitFromXml(xmlTemplate);
    if (SWindow* text = item->FindChildByID(kTextId))
        text->SetWindowText(entry->key);
    item->subscribeEvent(EventItemPanelClick::EventID, SSubscriber(&AcceptClick));
}

std::wstring CLangAdapter::getItemDesc(int position)
{
    const Item* entry = GetItem(position);
    return entry != nullptr ? entry->key : L"";
}
