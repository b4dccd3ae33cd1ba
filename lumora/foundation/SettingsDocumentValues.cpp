// The writers and lookups of the settings document's plain values, presets,
// environment pages, encoder assignments, encoder groups and custom layouts.
#include "lumora/foundation/SettingsDocument.h"

#include "lumora/foundation/SettingsXmlFile.h"
#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/base/Folders.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Like a new element, an emptied one keeps no empty text node.
void SetElementText(TiXmlElement* element, const std::string& text)
{
    // Just the first child counts. If it is a child element or a comment, it stays and the text
    // goes in front of it, because TinyXML's GetText looks at the first child alone.
    // InsertBeforeChild stores a copy, while LinkEndChild takes over the new node.
    TiXmlNode* first = element->FirstChild();
    if (text.empty()) {
        if (first != nullptr && first->ToText() != nullptr)
            element->RemoveChild(first);
    } else if (first != nullptr && first->ToText() != nullptr)
        first->SetValue(text);
    else if (first != nullptr)
        element->InsertBeforeChild(first, TiXmlText(text));
    else
        element->LinkEndChild(new TiXmlText(text));
}

// A null list is allowed, so callers can pass the result of FirstChildElement straight in. The
// comparison is exact, and when several items carry the same key the first in file order wins.
TiXmlElement* FirstItemWith(TiXmlElement* list, const char* keyName, const std::string& key)
{
    if (list == nullptr)
        return nullptr;
    for (TiXmlElement* item = list->FirstChildElement("Item"); item != nullptr; item = item->NextSiblingElement("Item")) {
        if (key == AttributeOrEmpty(item, keyName))
            return item;
    }
    return nullptr;
}

void Unlink(TiXmlElement* item)
{
    // RemoveChild also deletes the item, so no pointer to it may be used afterwards.
    item->Parent()->RemoveChild(item);
}

std::wstring PresetKey(const std::wstring& title, const std::wstring& group, int index)
{
    // Title "News", group "Hall" and index 2 give "News||Hall||2". Neither title nor group may
    // contain "||", since SplitPresetKey accepts exactly three pieces.
    return FormatText(L"%s||%s||%d", title.c_str(), group.c_str(), index);
}

struct PresetKeyParts {
    std::wstring title;
    std::wstring group;
    int index = 0;
};

// A preset key of exactly three parts separated by "||".
bool SplitPresetKey(const std::wstring& key, PresetKeyParts& parts)
{
    // The key goes through UTF-8 because the pieces are narrow strings. `parts` is written only
    // after the count is checked, so a refused key leaves it as it was.
    std::vector<std::string> pieces;
    if (SplitText(WideToUtf8(key), "||", pieces) != 3 || pieces.size() != 3)
        return false;
    parts.title = Utf8ToWide(pieces[0]);
    parts.group = Utf8ToWide(pieces[1]);
    // atoi gives 0 for text that is no number, so "News||Hall||x" reads as index 0, and "02" reads
    // as 2.
    parts.index = std::atoi(pieces[2].c_str());
    return true;
}

} // namespace

// The address comes from the typed copy Values.IP, not from the `IP` element of the file just
// reloaded. Several sections may carry the same address, and they are returned in file order. The
// pointers belong to the current document tree, so they must not outlive the ChangeFile callback
// that asked for them.
std::vector<TiXmlElement*> CSettingsDocument::CurrentDeviceConfigs(TiXmlElement* root) const
{
    const std::string address = WideToUtf8(Values.IP);
    std::vector<TiXmlElement*> current;
    for (TiXmlElement* config = root->FirstChildElement("AdvCfg"); config != nullptr;
         config = config->NextSiblingElement("AdvCfg")) {
        // The null test must come first: comparing a std::string with a null pointer is undefined.
        // A section without DevIp belongs to no address and is skipped.
        const char* devIp = config->Attribute("DevIp");
        if (devIp != nullptr && address == devIp)
            current.push_back(config);
    }
    return current;
}

// Goes through all sections of the current address and stops at the first hit, whereas WriteItem
// looks in the first section alone. The item found may therefore sit in a later section than the
// one WriteItem would write to.
TiXmlElement* CSettingsDocument::FindItem(TiXmlElement* root, const char* listName, const char* keyName,
                                          const std::string& key) const
{
    for (TiXmlElement* config : CurrentDeviceConfigs(root)) {
        if (TiXmlElement* item = FirstItemWith(config->FirstChildElement(listName), keyName, key))
            return item;
    }
    return nullptr;
}

// Updates the item with this key or appends a new one. `updates` goes onto an existing item and
// `newAttributes` onto a new one, which gets its key attribute separately. The two lists differ
// where an existing item needs other treatment, as in ToggleTXGroupItem.
int CSettingsDocument::WriteItem(const char* listName, const char* keyName, const std::string& key,
                                 const Attributes& updates, const Attributes& newAttributes, ItemWrite& outcome)
{
    // Set before ChangeFile because the callback does not run when the document is not loaded or
    // the file does not parse, and SaveCustomLayout reads the outcome afterwards in any case.
    outcome = ItemWrite::NoDeviceConfig;
    return ChangeFile([&](TiXmlElement* root) -> FileChange {
        const std::vector<TiXmlElement*> current = CurrentDeviceConfigs(root);
        // With no section for the current address nothing is added, yet the result is 1. The
        // outcome, still NoDeviceConfig, is what tells this apart from a stored item.
        if (current.empty())
            return {1, true};
        TiXmlElement* list = current.front()->FirstChildElement(listName);
        // A missing list is made on first use. LinkEndChild takes ownership and returns the linked
        // node, which is known to be an element here.
        if (list == nullptr)
            list = current.front()->LinkEndChild(new TiXmlElement(listName))->ToElement();
        if (TiXmlElement* item = FirstItemWith(list, keyName, key)) {
            // An update may also overwrite the key attribute itself. The item has been found by
            // then, so the search is not disturbed.
            for (const auto& [name, value] : updates)
                item->SetAttribute(name, value);
            outcome = ItemWrite::Updated;
            return {1, true};
        }
        auto* item = new TiXmlElement("Item");
        item->SetAttribute(keyName, key);
        for (const auto& [name, value] : newAttributes)
            item->SetAttribute(name, value);
        // From here the list owns the new item, so it is not deleted in this method.
        list->LinkEndChild(item);
        outcome = ItemWrite::Appended;
        return {1, true};
    });
}

int CSettingsDocument::SetValue(const std::string& name, const std::string& text, SettingsWriteProblem* problem)
{
    // The password must not take the plain path below, which would put it into the file as clear
    // text; SetSettingsPassword seals it first.
    if (name == "Psw")
        return SetSettingsPassword(Utf8ToWide(text), problem);
    return ChangeFile(
        [&](TiXmlElement* root) -> FileChange {
            TiXmlElement* element = root->FirstChildElement(name);
            // A name the file does not have is refused with 0 and no save, so a mistyped name adds
            // no stray element. The typed copy in Values is not touched; callers keep it in step
            // through UpdateValues.
            if (element == nullptr)
                return {0, false};
            SetElementText(element, text);
            return {1, true};
        },
        problem);
}

int CSettingsDocument::SetDeviceValue(const std::string& name, const std::string& text)
{
    return ChangeFile([&](TiXmlElement* root) -> FileChange {
        // Sections sharing the current address are all written, so they stay alike. A section
        // lacking the element is passed over without creating one, and the result is 1 even if no
        // section had it.
        for (TiXmlElement* config : CurrentDeviceConfigs(root)) {
            if (TiXmlElement* element = config->FirstChildElement(name))
                SetElementText(element, text);
        }
        return {1, true};
    });
}

int CSettingsDocument::SetTX(const std::wstring& text)
{
    // The typed copy is set first, whether or not the file can be written afterwards; the return
    // value speaks for the file alone.
    UpdateValues([&](SettingsValues& values) { values.TX = text; });
    return SetDeviceValue("TX", WideToUtf8(text));
}

int CSettingsDocument::SetGroup(const std::wstring& text)
{
    UpdateValues([&](SettingsValues& values) { values.Group = text; });
    return SetDeviceValue("Group", WideToUtf8(text));
}

int CSettingsDocument::SetTXUNGroup(const std::wstring& text)
{
    // As in SetTX, the copy comes before the file. The file side writes to the sections whose
    // DevIp equals Values.IP.
    UpdateValues([&](SettingsValues& values) { values.TXUNGroup = text; });
    return SetDeviceValue("TXUNGroup", WideToUtf8(text));
}

int CSettingsDocument::WritePresetItem(const std::string& key, const std::string& value)
{
    ItemWrite outcome;
    // An existing and a new preset get the same attribute, so both lists are equal. This changes
    // the file alone; SetPreset also updates the map.
    return WriteItem("Preset", "PresetName", key, {{"Value", value}}, {{"Value", value}}, outcome);
}

void CSettingsDocument::SetPreset(const std::wstring& key, const std::wstring& value)
{
    // Held over both steps so that no other thread changes a preset between the map and the file.
    // The mutex is recursive, so code called from here can lock it again.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Presets[key] = value;
    WritePresetItem(WideToUtf8(key), WideToUtf8(value));
}

std::wstring CSettingsDocument::GetPreset(const std::wstring& key) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // find is used because operator[] would insert an empty entry. An unknown key and a preset
    // with an empty value both give an empty text; HasPreset tells them apart.
    const auto found = Presets.find(key);
    return found != Presets.end() ? found->second : std::wstring();
}

// Walks the map in key order and returns the first entry that matches. Keys not made of three
// parts are skipped. The pointer leads into Presets, so the caller must hold the mutex and must
// not use it after that entry is erased.
template <typename Match>
const std::pair<const std::wstring, std::wstring>* CSettingsDocument::FindPresetEntry(Match match) const
{
    for (const auto& entry : Presets) {
        PresetKeyParts parts;
        if (SplitPresetKey(entry.first, parts) && match(parts))
            return &entry;
    }
    return nullptr;
}

int CSettingsDocument::HasPreset(const std::wstring& title, const std::wstring& group, int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The parts are compared instead of a rebuilt key, so the index counts as a number: a stored
    // "News||Hall||02" is found for index 2, which a lookup of "News||Hall||2" would miss.
    return FindPresetEntry([&](const PresetKeyParts& parts) {
               return parts.title == title && parts.group == group && parts.index == index;
           }) != nullptr;
}

std::wstring CSettingsDocument::GetPresetTitle(const std::wstring& group, int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    PresetKeyParts found;
    // `found` is overwritten for each well-formed key tried. The search stops at the match, so its
    // parts remain; without a match they are those of the last key tried, and the null test below
    // decides.
    const auto* entry = FindPresetEntry([&](const PresetKeyParts& parts) {
        found = parts;
        return parts.group == group && parts.index == index;
    });
    return entry != nullptr ? found.title : std::wstring();
}

// Changes the map alone; RenamePresetKey is the method that also renames the item in the file. The
// old title is not asked for: group and index select the entry, the first in key order if several
// fit.
int CSettingsDocument::SetPresetTitle(const std::wstring& newTitle, const std::wstring& group, int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto* entry = FindPresetEntry(
        [&](const PresetKeyParts& parts) { return parts.group == group && parts.index == index; });
    if (entry == nullptr)
        return 0;
    // Copied before the erase, which destroys the entry that `entry` points to. A preset already
    // stored under the new key is replaced.
    const std::wstring value = entry->second;
    Presets.erase(entry->first);
    Presets[PresetKey(newTitle, group, index)] = value;
    return 1;
}

int CSettingsDocument::RenamePresetKey(const std::string& oldKey, const std::string& newKey)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return ChangeFile([&](TiXmlElement* root) -> FileChange {
        TiXmlElement* item = FindItem(root, "Preset", "PresetName", oldKey);
        // If the file has no such item the map keeps its entry too, and the caller gets 0.
        if (item == nullptr)
            return {0, true};
        item->SetAttribute("PresetName", newKey);
        const auto found = Presets.find(Utf8ToWide(oldKey));
        // A rename onto the same key must not drop the entry.
        if (found != Presets.end() && oldKey != newKey) {
            // Inserting into a std::map leaves iterators valid, so `found` can still be read and
            // erased. An entry already under the new key takes over this value.
            Presets[Utf8ToWide(newKey)] = found->second;
            Presets.erase(found);
        }
        return {1, true};
    });
}

// Two presets of the same title would meet on one key half-way through two
// renames, so they exchange their keys in one step instead.
int CSettingsDocument::SwapPresets(const std::wstring& titleA, int indexA, const std::wstring& titleB, int indexB,
                                   const std::wstring& group)
{
    // The first letter names the title, the second the index. With "News" at 1 and "Film" at 2 in
    // "Hall", keyAA is "News||Hall||1", keyAB "News||Hall||2", keyBB "Film||Hall||2" and keyBA
    // "Film||Hall||1".
    const std::wstring keyAA = PresetKey(titleA, group, indexA);
    const std::wstring keyAB = PresetKey(titleA, group, indexB);
    const std::wstring keyBB = PresetKey(titleB, group, indexB);
    const std::wstring keyBA = PresetKey(titleB, group, indexA);
    // Different titles keep the four keys apart, so neither rename can meet the other preset. They
    // are two separate changes of the file, and 1 is returned whatever they give.
    if (titleA != titleB) {
        RenamePresetKey(WideToUtf8(keyAA), WideToUtf8(keyAB));
        RenamePresetKey(WideToUtf8(keyBB), WideToUtf8(keyBA));
        return 1;
    }
    // Same title and same index mean one preset, so there is nothing to exchange and the file is
    // left alone.
    if (indexA == indexB)
        return 1;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::string first = WideToUtf8(keyAA);
    const std::string second = WideToUtf8(keyBB);
    ChangeFile([&](TiXmlElement* root) -> FileChange {
        // Both items are looked up before either is changed. Once item A carries the key of B, a
        // search for that key could return A again, and B would keep its old key.
        TiXmlElement* itemA = FindItem(root, "Preset", "PresetName", first);
        TiXmlElement* itemB = FindItem(root, "Preset", "PresetName", second);
        if (itemA != nullptr)
            itemA->SetAttribute("PresetName", second);
        if (itemB != nullptr)
            itemB->SetAttribute("PresetName", first);
        const auto foundA = Presets.find(keyAA);
        const auto foundB = Presets.find(keyBB);
        const bool hasA = foundA != Presets.end();
        const bool hasB = foundB != Presets.end();
        // The values are copied out before both entries are erased. If just one preset exists, say
        // at index 1, it moves to index 2 and leaves index 1 empty, in the map as in the file.
        const std::wstring valueA = hasA ? foundA->second : std::wstring();
        const std::wstring valueB = hasB ? foundB->second : std::wstring();
        Presets.erase(keyAA);
        Presets.erase(keyBB);
        if (hasA)
            Presets[keyBB] = valueA;
        if (hasB)
            Presets[keyAA] = valueB;
        return {1, true};
    });
    return 1;
}

int CSettingsDocument::DeletePreset(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return ChangeFile([&](TiXmlElement* root) -> FileChange {
        TiXmlElement* item = FindItem(root, "Preset", "PresetName", key);
        // An unknown preset gives 0, unlike DeleteCustomLayout, which gives 1 for a missing
        // layout. The map entry goes only together with the item in the file.
        if (item == nullptr)
            return {0, true};
        Unlink(item);
        Presets.erase(Utf8ToWide(key));
        return {1, true};
    });
}

int CSettingsDocument::WriteEnviroSetItem(const std::string& groupName, const std::string& url,
                                          const std::string& logoPath)
{
    ItemWrite outcome;
    // XML attribute names are case-sensitive, so "logopath" has to keep its small letters to stay
    // the same attribute in existing files.
    const Attributes values{{"Url", url}, {"logopath", logoPath}};
    return WriteItem("EnviroSet", "GroupName", groupName, values, values, outcome);
}

int CSettingsDocument::WriteTXSetItem(const std::string& encoderName, const std::string& url, const std::string& group)
{
    ItemWrite outcome;
    const Attributes values{{"TXUrl", url}, {"TXGroup", group}};
    return WriteItem("TXSet", "TXName", encoderName, values, values, outcome);
}

void CSettingsDocument::SetEnviroItem(const std::wstring& groupName, const std::wstring& url,
                                      const std::wstring& logoPath)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The pair holds the address first and the logo path second; GetEnviroUrl and
    // GetEnviroLogoPath rely on this order.
    EnviroSet[groupName] = {url, logoPath};
    WriteEnviroSetItem(WideToUtf8(groupName), WideToUtf8(url), WideToUtf8(logoPath));
}

void CSettingsDocument::SetTXItem(const std::wstring& encoderName, const std::wstring& url, const std::wstring& group)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Here the pair is address first, group second, as GetTXUrl and GetTXGroup read it.
    TXSet[encoderName] = {url, group};
    WriteTXSetItem(WideToUtf8(encoderName), WideToUtf8(url), WideToUtf8(group));
}

std::wstring CSettingsDocument::GetEnviroUrl(const std::wstring& groupName) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto found = EnviroSet.find(groupName);
    return found != EnviroSet.end() ? found->second.first : std::wstring();
}

std::wstring CSettingsDocument::GetEnviroLogoPath(const std::wstring& groupName) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto found = EnviroSet.find(groupName);
    return found != EnviroSet.end() ? found->second.second : std::wstring();
}

std::wstring CSettingsDocument::GetTXUrl(const std::wstring& encoderName) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto found = TXSet.find(encoderName);
    return found != TXSet.end() ? found->second.first : std::wstring();
}

std::wstring CSettingsDocument::GetTXGroup(const std::wstring& encoderName) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto found = TXSet.find(encoderName);
    return found != TXSet.end() ? found->second.second : std::wstring();
}

// One call serves for adding and removing. With no item named "Hall", one is appended; if there is
// one, its name is blanked and the empty item stays in the list. A third call no longer finds
// "Hall" and appends a new item.
int CSettingsDocument::ToggleTXGroupItem(const std::string& name)
{
    ItemWrite outcome;
    return WriteItem("TXGroup", "TXGroupList", name, {{"TXGroupList", ""}}, {}, outcome);
}

void CSettingsDocument::AddTXGroup(const std::wstring& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The name must not be listed yet: the file side is a toggle, and a second call for the same
    // name takes it out again.
    TXGroupList.push_back(name);
    ToggleTXGroupItem(WideToUtf8(name));
}

void CSettingsDocument::RemoveTXGroup(const std::wstring& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto found = std::find(TXGroupList.begin(), TXGroupList.end(), name);
    // Returning here matters: for a name missing from the file as well, the toggle would add the
    // group instead of removing it.
    if (found == TXGroupList.end())
        return;
    TXGroupList.erase(found);
    ToggleTXGroupItem(WideToUtf8(name));
}

int CSettingsDocument::SaveCustomLayout(const std::string& name, const std::string& value, bool lock)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // The flag is stored as "1" or "0"; GetCustomLayout turns it back by testing the number
    // against zero.
    const std::string lockText = FormatText("%d", lock ? 1 : 0);
    const Attributes values{{"Value", value}, {"Lock", lockText}};
    ItemWrite outcome;
    const int result = WriteItem("CustomizeLayout", "LayoutName", name, values, values, outcome);
    // The list in memory follows what happened to the item, so it stays unchanged when there was
    // no section to write to or the callback never ran.
    if (outcome == ItemWrite::Appended) {
        CustomLayouts.push_back({name, value, lock});
    } else if (outcome == ItemWrite::Updated) {
        const auto record = std::find_if(CustomLayouts.begin(), CustomLayouts.end(),
                                         [&](const CustomLayoutItem& item) { return item.LayoutName == name; });
        // The other program may have added the layout to the file since the last load. Such a
        // layout has no record here, and none is made for it.
        if (record != CustomLayouts.end()) {
            record->Value = value;
            record->Lock = lock;
        }
    }
    return result;
}

int CSettingsDocument::SetCustomLayoutLock(const std::string& name, bool lock)
{
    return ChangeFile([&](TiXmlElement* root) -> FileChange {
        const std::vector<TiXmlElement*> current = CurrentDeviceConfigs(root);
        // Looks in the first section alone, the one SaveCustomLayout writes to. The Lock flag in
        // CustomLayouts is not changed here.
        TiXmlElement* item = current.empty()
                                 ? nullptr
                                 : FirstItemWith(current.front()->FirstChildElement("CustomizeLayout"), "LayoutName", name);
        if (item == nullptr)
            return {0, true};
        item->SetAttribute("Lock", FormatText("%d", lock ? 1 : 0));
        return {1, true};
    });
}

int CSettingsDocument::DeleteCustomLayout(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return ChangeFile([&](TiXmlElement* root) -> FileChange {
        // A layout that is not there counts as deleted, so the result is still 1. The record in
        // CustomLayouts is dropped only when the file had the item.
        if (TiXmlElement* item = FindItem(root, "CustomizeLayout", "LayoutName", name)) {
            Unlink(item);
            const auto record = std::find_if(CustomLayouts.begin(), CustomLayouts.end(),
                                             [&](const CustomLayoutItem& layout) { return layout.LayoutName == name; });
            if (record != CustomLayouts.end())
                CustomLayouts.erase(record);
        }
        return {1, true};
    });
}

// Answers from the freshly reloaded file instead of CustomLayouts, so it also sees layouts the
// other program has saved. When the name is not found, `item` stays untouched and the result is 0.
int CSettingsDocument::GetCustomLayout(const std::string& name, CustomLayoutItem& item)
{
    return ChangeFile([&](TiXmlElement* root) -> FileChange {
        const TiXmlElement* found = FindItem(root, "CustomizeLayout", "LayoutName", name);
        if (found == nullptr)
            return {0, true};
        item.LayoutName = name;
        item.Value = AttributeOrEmpty(found, "Value");
        item.Lock = std::atoi(AttributeOrEmpty(found, "Lock")) != 0;
        return {1, true};
    });
}

int CSettingsDocument::SetLanguage(const std::string& text, SettingsWriteProblem* problem)
{
    return ChangeFile(
        [&](TiXmlElement* root) -> FileChange {
            TiXmlElement* language = root->FirstChildElement("Language");
            // As in SetValue, a missing element is refused and not created.
            if (language == nullptr)
                return {0, false};
            SetElementText(language, text);
            return {1, true};
        },
        problem);
}

int CSettingsDocument::SetServerAddresses(const ServerLoginRecord& record, SettingsWriteProblem* problem)
{
    return ChangeFile(
        [&](TiXmlElement* first) -> FileChange {
            TiXmlElement* root = nullptr;
            if (!FindRoot(first, root))
                return {0, false};
            // SetChildText creates elements that are missing, so a file without the reserve
            // addresses gains them. Values.IP is not changed here: CurrentDeviceConfigs goes on
            // using the former address until that copy is updated.
            SetChildText(root, "IP", record.IP);
            SetChildText(root, "ReserveIP1", record.ReserveIP1);
            SetChildText(root, "ReserveIP2", record.ReserveIP2);
            SetChildText(root, "ReserveIP3", record.ReserveIP3);
            return {1, true};
        },
        problem);
}

int CSettingsDocument::SetZoneLogin(const ServerLoginRecord& record, SettingsWriteProblem* problem)
{
    return ChangeFile(
        [&](TiXmlElement* first) -> FileChange {
            TiXmlElement* root = nullptr;
            if (!FindRoot(first, root))
                return {0, false};
            std::string sealed;
            // Sealed once, before the loop, so all sections of the address get the same stored
            // text. An empty password has an empty stored form, which clears the element.
            const bool passwordSealed = SealSecret(record.ZonePwd, sealed, problem);
            for (TiXmlElement* config = root->FirstChildElement("AdvCfg"); config != nullptr;
                 config = config->NextSiblingElement("AdvCfg")) {
                const char* devIp = config->Attribute("DevIp");
                // The sections are chosen by the address in the record, not by Values.IP as in
                // CurrentDeviceConfigs, so the result does not depend on the typed copy being up
                // to date.
                if (devIp == nullptr || record.IP != devIp)
                    continue;
                SetChildText(config, "ZoneID", record.ZoneID);
                if (passwordSealed)
                    SetChildText(config, "ZonePwd", sealed);
            }
            // The save is asked for in both cases because the zone id has to reach the file; the 0
            // reports just the password that could not be sealed.
            return {passwordSealed ? 1 : 0, true};
        },
        problem);
}

int CSettingsDocument::SetAdminPassword(const std::string& text)
{
    return SetSettingsPassword(Utf8ToWide(text));
}

int CSettingsDocument::SetChildText(TiXmlElement* element, const std::string& name, const std::string& text)
{
    // A null element or an empty name gives 0 and changes nothing. This works on the tree in
    // memory; inside ChangeFile the callback's `save` decides whether it reaches the file.
    if (element == nullptr || name.empty())
        return 0;
    TiXmlElement* child = element->FirstChildElement(name);
    if (child == nullptr)
        child = element->LinkEndChild(new TiXmlElement(name))->ToElement();
    SetElementText(child, text);
    return 1;
}

std::wstring GetSettingsFolder()
{
    // The closing slash is needed, since Load appends the file name directly to the folder.
    const std::wstring folder = GetDocumentsFolder() + L"/Corvane/";
    CreateFolderPath(folder);
    return folder;
}

void CfgSetEnviroItem(const std::wstring& groupName, const std::wstring& url, const std::wstring& logoPath)
{
    // The document has to be loaded before this call for the item to reach the file; without a
    // load just the map in memory changes.
    CSettingsDocument::GetInstance()->SetEnviroItem(groupName, url, logoPath);
}

std::wstring CfgGetEnviroUrl(const std::wstring& groupName)
{
    // An unknown group gives an empty text.
    return CSettingsDocument::GetInstance()->GetEnviroUrl(groupName);
}

std::wstring CfgGetEnviroLogoPath(const std::wstring& groupName)
{
    return CSettingsDocument::GetInstance()->GetEnviroLogoPath(groupName);
}

void CfgSetTXItem(const std::wstring& encoderName, const std::wstring& url, const std::wstring& group)
{
    CSettingsDocument::GetInstance()->SetTXItem(encoderName, url, group);
}

std::wstring CfgGetTXUrl(const std::wstring& encoderName)
{
    return CSettingsDocument::GetInstance()->GetTXUrl(encoderName);
}

std::wstring CfgGetTXGroup(const std::wstring& encoderName)
{
    return CSettingsDocument::GetInstance()->GetTXGroup(encoderName);
}

void CfgAddTXGroup(const std::wstring& name)
{
    CSettingsDocument::GetInstance()->AddTXGroup(name);
}

void CfgRemoveTXGroup(const std::wstring& name)
{
    // Does nothing when the group is not in the list in memory.
    CSettingsDocument::GetInstance()->RemoveTXGroup(name);
}
