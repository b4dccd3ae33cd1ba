#pragma once
// The settings file Corvane.xml and typed copies of its values. Tarn and Vantry
// each keep their own document over the one file; every writer takes the
// folder's file lock, reloads the file, applies its change and saves, so neither
// program undoes the other's changes. The typed copies change only by a load.
// One document is shared by several threads: a mutex covers loads, writers and
// reads of the copies, and copies are handed out by value.
#include "lumora/foundation/CustomLayoutItem.h"
#include "lumora/foundation/ServerLoginRecord.h"
#include "lumora/foundation/SettingsValues.h"
#include "lumora/foundation/SettingsWriteProblem.h"

#include <tinyxml.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CSettingsSecretBox;

// What a typed settings password meets: the stored one, another one, or a sealed
// one that does not open here (Corvane.key missing, damaged or replaced since).
enum class SettingsPasswordCheck { Matches, Differs, CannotOpen };

class CSettingsDocument {
public:
    // What a change of the file reports: the writer's result and whether the
    // file is to be saved.
    struct FileChange {
        int result = 0;
        bool save = false;
    };

    static CSettingsDocument* GetInstance();
    // Deletes the process-wide document; a later GetInstance makes a new one.
    static void ReleaseInstance();

    CSettingsDocument();
    ~CSettingsDocument();
    CSettingsDocument(const CSettingsDocument&) = delete;
    CSettingsDocument& operator=(const CSettingsDocument&) = delete;

    // `folder` ends with "/"; the file is folder + "Corvane.xml".
    void Load(const std::wstring& folder);
    int ReadAll();
    void ResetToDefaults();

    static int FindRoot(TiXmlNode* node, TiXmlElement*& root);
    static std::string GetChildText(TiXmlElement* element, const std::string& name, const std::string& defaultText);

    SettingsValues GetValues() const;
    // For callers that wrote a value into the file and keep its copy in step.
    void UpdateValues(const std::function<void(SettingsValues&)>& change);
    std::map<std::wstring, std::wstring> GetPresets() const;
    std::vector<std::wstring> GetTXGroupList() const;
    std::vector<CustomLayoutItem> GetCustomLayouts() const;
    void ClearCustomLayouts();

    int SetValue(const std::string& name, const std::string& text, SettingsWriteProblem* problem = nullptr);
    int SetDeviceValue(const std::string& name, const std::string& text);
    int SetTX(const std::wstring& text);
    int SetGroup(const std::wstring& text);
    int SetTXUNGroup(const std::wstring& text);

    // Matches only when `typed` is exactly the stored settings password. The stored
    // value is opened for the comparison alone and wiped after it; a sealed value
    // that does not open (the key missing, damaged or another one, a damaged text)
    // matches nothing and gives CannotOpen, whatever was typed.
    SettingsPasswordCheck CompareSettingsPassword(const std::wstring& typed);
    // CompareSettingsPassword(typed) == Matches.
    bool CheckSettingsPassword(const std::wstring& typed);
    // The one writer of `Psw`: 1 when the file was saved (the value is sealed
    // there, and CheckSettingsPassword sees it at once), 0 otherwise, with the
    // cause in `problem`. A password that cannot be sealed is not written at all.
    int SetSettingsPassword(const std::wstring& clear, SettingsWriteProblem* problem = nullptr);

    int WritePresetItem(const std::string& key, const std::string& value);
    void SetPreset(const std::wstring& key, const std::wstring& value);
    std::wstring GetPreset(const std::wstring& key) const;
    int HasPreset(const std::wstring& title, const std::wstring& group, int index) const;
    std::wstring GetPresetTitle(const std::wstring& group, int index) const;
    int SetPresetTitle(const std::wstring& newTitle, const std::wstring& group, int index);
    int RenamePresetKey(const std::string& oldKey, const std::string& newKey);
    int SwapPresets(const std::wstring& titleA, int indexA, const std::wstring& titleB, int indexB,
                    const std::wstring& group);
    int DeletePreset(const std::string& key);

    int WriteEnviroSetItem(const std::string& groupName, const std::string& url, const std::string& logoPath);
    int WriteTXSetItem(const std::string& encoderName, const std::string& url, const std::string& group);
    void SetEnviroItem(const std::wstring& groupName, const std::wstring& url, const std::wstring& logoPath);
    void SetTXItem(const std::wstring& encoderName, const std::wstring& url, const std::wstring& group);
    std::wstring GetEnviroUrl(const std::wstring& groupName) const;
    std::wstring GetEnviroLogoPath(const std::wstring& groupName) const;
    std::wstring GetTXUrl(const std::wstring& encoderName) const;
    std::wstring GetTXGroup(const std::wstring& encoderName) const;

    int ToggleTXGroupItem(const std::string& name);
    void AddTXGroup(const std::wstring& name);
    void RemoveTXGroup(const std::wstring& name);

    int SaveCustomLayout(const std::string& name, const std::string& value, bool lock);
    int SetCustomLayoutLock(const std::string& name, bool lock);
    int DeleteCustomLayout(const std::string& name);
    int GetCustomLayout(const std::string& name, CustomLayoutItem& item);

    // The main program's writers: the language, the addresses, the settings
    // password and, after a log-in, the zone of every `AdvCfg` of that address.
    // Each gives 1 when all it was given is in the file, else 0 and the cause in
    // `problem`.
    int SetLanguage(const std::string& text, SettingsWriteProblem* problem = nullptr);
    int SetServerAddresses(const ServerLoginRecord& record, SettingsWriteProblem* problem = nullptr);
    // A zone password that cannot be sealed is not written (the stored one stays);
    // the zone id is saved all the same.
    int SetZoneLogin(const ServerLoginRecord& record, SettingsWriteProblem* problem = nullptr);
    // Writes through SetSettingsPassword.
    int SetAdminPassword(const std::string& text);
    static int SetChildText(TiXmlElement* element, const std::string& name, const std::string& text);

    // The one way to change the file: under the folder lock the file is reloaded
    // and `change` runs on its first element. Nothing runs and 0 is returned when
    // the document is not loaded or the file no longer parses, so a file that
    // cannot be read is never replaced; 0 is also returned when a change asked
    // for a save and the file could not be written. `problem` gets the cause of
    // such a 0.
    int ChangeFile(const std::function<FileChange(TiXmlElement* root)>& change,
                   SettingsWriteProblem* problem = nullptr);

private:
    enum class ItemWrite { Updated, Appended, NoDeviceConfig };
    using Attributes = std::vector<std::pair<const char*, std::string>>;

    int ReadAllLocked();
    void WriteDefaults();
    int ReadDeviceConfig(TiXmlElement* root, const std::wstring& address);
    int ReadPresets(TiXmlElement* list);
    int ReadEnviroSet(TiXmlElement* list);
    int ReadTXSet(TiXmlElement* list);
    int ReadTXGroup(TiXmlElement* list);
    int ReadCustomizeLayout(TiXmlElement* list);
    void AddDeviceConfig(TiXmlElement* root);
    std::wstring OpenSecret(const std::string& stored);
    void KeepStoredSettingsPassword(TiXmlElement* root);
    // The stored form of a password a writer was given: sealed, or empty for an
    // empty one. False, with the cause in `problem`, when it cannot be sealed.
    bool SealSecret(const std::string& clear, std::string& stored, SettingsWriteProblem* problem);
    bool Save(SettingsWriteProblem* problem = nullptr);

    int WriteItem(const char* listName, const char* keyName, const std::string& key, const Attributes& updates,
                  const Attributes& newAttributes, ItemWrite& outcome);
    std::vector<TiXmlElement*> CurrentDeviceConfigs(TiXmlElement* root) const;
    TiXmlElement* FindItem(TiXmlElement* root, const char* listName, const char* keyName, const std::string& key) const;
    template <typename Match>
    const std::pair<const std::wstring, std::wstring>* FindPresetEntry(Match match) const;

    mutable std::recursive_mutex m_mutex;
    TiXmlDocument m_document;
    bool m_loaded = false;
    bool m_hasByteOrderMark = false;
    std::string m_folder;
    std::string m_path;
    std::unique_ptr<CSettingsSecretBox> m_secrets;

    SettingsValues Values;
    // `Psw` as the file holds it (sealed once saved); never opened but to compare.
    std::string m_storedSettingsPassword;
    std::map<std::wstring, std::wstring> Presets;
    std::map<std::wstring, std::pair<std::wstring, std::wstring>> EnviroSet;
    std::map<std::wstring, std::pair<std::wstring, std::wstring>> TXSet;
    std::vector<std::wstring> TXGroupList;
    std::vector<CustomLayoutItem> CustomLayouts;
};

// The main program's settings folder (Documents + "/Corvane/"), made when missing.
std::wstring GetSettingsFolder();

// The process-wide document's environment pages, encoder assignments and groups.
void CfgSetEnviroItem(const std::wstring& groupName, const std::wstring& url, const std::wstring& logoPath);
std::wstring CfgGetEnviroUrl(const std::wstring& groupName);
std::wstring CfgGetEnviroLogoPath(const std::wstring& groupName);
void CfgSetTXItem(const std::wstring& encoderName, const std::wstring& url, const std::wstring& group);
std::wstring CfgGetTXUrl(const std::wstring& encoderName);
std::wstring CfgGetTXGroup(const std::wstring& encoderName);
void CfgAddTXGroup(const std::wstring& name);
void CfgRemoveTXGroup(const std::wstring& name);
