#pragma once
// The items of the language list: {index, value of the settings key `Language`,
// text key}; the kit translates the key where the item shows.
#include "platform/soui/SAdapterBase.h"

#include <array>
#include <string>

class CLangAdapter : public SOUI::SAdapterBase {
public:
    struct Item {
        int index;
        int code;
        const wchar_t* key;
    };
    static constexpr std::array<Item, 2> kItems{{{0, 2, L"chinese"}, {1, 1, L"english"}}};

    int getCount() override { return static_cast<int>(kItems.size()); }
    void getView(int position, SOUI::SItemPanel* item, SOUI::SXmlNode xmlTemplate) override;
    std::wstring getItemDesc(int position) override;
    // The item at a position, or null.
    static const Item* GetItem(int position);
};
