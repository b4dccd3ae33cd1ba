/*
 * Keeps one settings XML file in memory as a parsed tree, as typed fields read from it, and as the
 * stored settings password. Load comes first: it sets the path, the secret box and the loaded flag
 * that later calls test. Reading goes from file to tree to fields, and saves the elements it had
 * to add. ChangeFile reads the file again, lets a callback edit the tree and saves it. The
 * recursive mutex guards this state between threads; a file lock, taken after it, covers the work
 * on the file.
 */
#include "lumora/foundation/SettingsDocument.h"

#include "lumora/foundation/InstallationDefaults.h"
#include "lumora/foundation/SettingsFileLock.h"
#include "lumora/foundation/SettingsSecretBox.h"
#include "lumora/foundation/SettingsXmlFile.h"
#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/Trace.h"
#include "platform/base/ProcessInstance.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <sodium.h>
#include <sys/stat.h>

namespace {

constexpr char kSettingsFileName[] = "Corvane.xml";

// constinit sets this up before dynamic initialisation runs, so the constructor of another static
// object can already use it.
constinit ProcessInstance<CSettingsDocument> g_pSettingsDocument;

int ToNumber(const std::string& text)
{
    // Text without a leading number gives 0, and "12ab" gives 12.
    return std::atoi(text.c_str());
}

bool PathExists(const std::string& path)
{
    struct stat info {};
    // Also true for a folder, and false when the path cannot be reached for lack of rights.
    return ::stat(path.c_str(), &info) == 0;
}

// An empty text gets no text node, as TinyXML reads an empty element back, so a
// file saved again comes out byte for byte the same.
void AppendText(TiXmlElement* parent, const char* name, const std::string& text)
{
    // The tree takes ownership of nodes passed to LinkEndChild and deletes them with itself, so
    // the plain `new` needs no delete here.
    auto* child = new TiXmlElement(name);
    if (!text.empty())
        child->LinkEndChild(new TiXmlText(text));
    parent->LinkEndChild(child);
}

void AppendEmpty(TiXmlElement* parent, const char* name)
{
    parent->LinkEndChild(new TiXmlElement(name));
}

void AppendEmptyLists(TiXmlElement* deviceConfig)
{
    // The last five must exist even when empty: their readers clear the old entries only when they
    // find the element, so without it the lists of the device read before would remain.
    for (const char* name : {"TX", "Group", "TXUNGroup", "Preset", "EnviroSet", "TXSet", "TXGroup", "CustomizeLayout"})
        AppendEmpty(deviceConfig, name);
}

// The passwords of the file, wherever a writer put them.
void CollectSecretTexts(TiXmlNode* node, std::vector<TiXmlText*>& texts)
{
    // Walks the whole tree, as `Psw` stands under the root element and `ZonePwd` under the device
    // sections. The collected pointers belong to the tree and hold only while those nodes stay in
    // it.
    for (TiXmlElement* child = node->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        const std::string name = child->ValueStr();
        if (name == "Psw" || name == "ZonePwd") {
            TiXmlNode* first = child->FirstChild();
            if (first != nullptr && first->ToText() != nullptr)
                texts.push_back(first->ToText());
        }
        CollectSecretTexts(child, texts);
    }
}

// Compares digests of both texts, so neither the time taken nor the length
// tells how much of a typed password was right.
bool SameSecret(const std::string& a, const std::string& b)
{
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure; the texts then count as different.
    if (sodium_init() < 0)
        return false;
    unsigned char digestA[crypto_generichash_BYTES];
    unsigned char digestB[crypto_generichash_BYTES];
    crypto_generichash(digestA, sizeof(digestA), reinterpret_cast<const unsigned char*>(a.data()), a.size(), nullptr, 0);
    crypto_generichash(digestB, sizeof(digestB), reinterpret_cast<const unsigned char*>(b.data()), b.size(), nullptr, 0);
    const bool same = sodium_memcmp(digestA, digestB, sizeof(digestA)) == 0;
    sodium_memzero(digestA, sizeof(digestA));
    sodium_memzero(digestB, sizeof(digestB));
    return same;
}

void Wipe(std::string& text)
{
    // A plain memset just before clear() could be optimised away; sodium_memzero is not.
    sodium_memzero(text.data(), text.size());
    text.clear();
}

} // namespace

CSettingsDocument* CSettingsDocument::GetInstance()
{
    return g_pSettingsDocument.Get([] { return new CSettingsDocument(); });
}

void CSettingsDocument::ReleaseInstance()
{
    g_pSettingsDocument.Take();
}

// Until a file has been read, typed passwords are compared with the installation's default.
CSettingsDocument::CSettingsDocument() : m_storedSettingsPassword(WideToUtf8(GetDefaultSettingsPassword())) {}

CSettingsDocument::~CSettingsDocument() = default;

void CSettingsDocument::Load(const std::wstring& folder)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CreateFolderPath(folder);
    const std::string narrowFolder = WideToUtf8(folder);
    // The secret box is made for one folder, so it is replaced when the folder changes and kept
    // when the same one is loaded again.
    if (narrowFolder != m_folder || !m_secrets) {
        m_folder = narrowFolder;
        m_secrets = std::make_unique<CSettingsSecretBox>(m_folder);
    }
    // Folder and file name are joined as they stand, so `folder` has to end with its separator.
    m_path = m_folder + kSettingsFileName;

    CSettingsFileLock fileLock(m_folder);
    // A folder without a settings file starts from the copy in the module folder; an existing file
    // is left alone.
    if (!PathExists(m_path))
        CopyFileIfMissing(WideToUtf8(GetModuleFolder()) + kSettingsFileName, m_path);

    const int error = LoadSettingsXml(m_path, m_document, m_hasByteOrderMark);
    if (error == 0) {
        m_loaded = true;
        ReadAllLocked();
        return;
    }
    // An empty document is filled with the defaults. Any other error leaves the file as it is, so
    // a damaged one is not overwritten, and the cleared flag makes ReadAll and ChangeFile refuse
    // to work on it.
    if (error == TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY) {
        m_loaded = true;
        WriteDefaults();
        ReadAllLocked();
        return;
    }
    m_loaded = false;
    TraceText("open file failed. \n");
}

int CSettingsDocument::ReadAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_loaded)
        return 0;
    // The file is parsed again, so changes that another process saved since the last read reach
    // the fields.
    CSettingsFileLock fileLock(m_folder);
    if (LoadSettingsXml(m_path, m_document, m_hasByteOrderMark) != 0)
        return 0;
    return ReadAllLocked();
}

void CSettingsDocument::ResetToDefaults()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Load sets the path before it reads the file, so a reset also works after a load that failed
    // on a damaged file.
    if (m_path.empty())
        return;
    CSettingsFileLock fileLock(m_folder);
    m_document.Clear();
    WriteDefaults();
    // The tree now holds the defaults and ChangeFile is allowed again, but the fields and lists
    // keep their old contents until the next read.
    m_loaded = true;
}

// Tests `node` itself, then its descendants depth first, and stops at the first `Local`. Siblings
// of `node` are not searched, and `root` stays unchanged when the result is 0.
int CSettingsDocument::FindRoot(TiXmlNode* node, TiXmlElement*& root)
{
    if (node == nullptr)
        return 0;
    if (node->ToElement() != nullptr && node->ValueStr() == "Local") {
        root = node->ToElement();
        return 1;
    }
    for (TiXmlElement* child = node->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        if (child->ValueStr() == "Local") {
            TraceText(FormatText("destination node name: %s\n", child->Value()).c_str());
            root = child;
            return 1;
        }
        if (FindRoot(child, root))
            return 1;
    }
    return 0;
}

// Reading can change the tree: a missing child is added with the default text, which is then
// returned. A child that exists without text gives an empty string, not the default, and so does a
// null element or an empty name.
std::string CSettingsDocument::GetChildText(TiXmlElement* element, const std::string& name,
                                            const std::string& defaultText)
{
    if (element == nullptr || name.empty())
        return {};
    if (TiXmlElement* child = element->FirstChildElement(name)) {
        const TiXmlNode* first = child->FirstChild();
        return first != nullptr && first->ToText() != nullptr ? first->ValueStr() : std::string();
    }
    AppendText(element, name.c_str(), defaultText);
    return defaultText;
}

SettingsValues CSettingsDocument::GetValues() const
{
    // The getters return copies made under the lock, so a caller can go on using one while another
    // thread changes the settings.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return Values;
}

// Changes the fields in memory only: the file is not written, and the next read replaces the
// values with those of the file. `change` runs under the mutex, which is recursive, so it may call
// this object again.
void CSettingsDocument::UpdateValues(const std::function<void(SettingsValues&)>& change)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    change(Values);
}

std::map<std::wstring, std::wstring> CSettingsDocument::GetPresets() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return Presets;
}

std::vector<std::wstring> CSettingsDocument::GetTXGroupList() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return TXGroupList;
}

std::vector<CustomLayoutItem> CSettingsDocument::GetCustomLayouts() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return CustomLayouts;
}

void CSettingsDocument::ClearCustomLayouts()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CustomLayouts.clear();
}

int CSettingsDocument::ChangeFile(const std::function<FileChange(TiXmlElement* root)>& change,
                                  SettingsWriteProblem* problem)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto unreadable = [problem] {
        if (problem != nullptr)
            *problem = {SettingsWriteProblem::Cause::FileUnreadable, 0};
        return 0;
    };
    if (!m_loaded)
        return unreadable();
    CSettingsFileLock fileLock(m_folder);
    // Here the lock must really be held: a change based on a file that another process is
    // rewriting could undo that process's work.
    if (!fileLock.IsHeld()) {
        if (problem != nullptr)
            *problem = {SettingsWriteProblem::Cause::FileNotWritten, 0};
        return 0;
    }
    // The callback has to edit the file's present contents; saving an older tree would drop what
    // others wrote since.
    if (LoadSettingsXml(m_path, m_document, m_hasByteOrderMark) != 0)
        return unreadable();
    TiXmlElement* root = m_document.FirstChildElement();
    if (root == nullptr)
        return unreadable();
    const FileChange outcome = change(root);
    // A failed save gives 0 whatever the callback reported. When the callback asks for no save,
    // its result is passed on and the file stays as it was.
    if (outcome.save && !Save(problem))
        return 0;
    return outcome.result;
}

// The caller holds the mutex and has just filled the tree. Missing elements are added while the
// fields are read, and the save near the end brings them into the file.
int CSettingsDocument::ReadAllLocked()
{
    TiXmlElement* first = m_document.FirstChildElement();
    TiXmlElement* root = nullptr;
    if (first == nullptr || !FindRoot(first, root))
        return 0;

    // The address comes first because it selects the device section read further down. If the
    // element is missing, the current value is written in its place.
    Values.IP = Utf8ToWide(GetChildText(root, "IP", WideToUtf8(Values.IP)));
    Values.ReserveIP1 = Utf8ToWide(GetChildText(root, "ReserveIP1", ""));
    Values.ReserveIP2 = Utf8ToWide(GetChildText(root, "ReserveIP2", ""));
    Values.ReserveIP3 = Utf8ToWide(GetChildText(root, "ReserveIP3", ""));
    Values.EnvIP = Utf8ToWide(GetChildText(root, "EnvIP", ""));
    Values.Language = ToNumber(GetChildText(root, "Language", ""));
    // The result is dropped: the call only makes sure that the element exists. The kept copy is
    // taken after the save, which may have sealed the text.
    GetChildText(root, "Psw", m_storedSettingsPassword);
    Values.TimeOut = ToNumber(GetChildText(root, "TimeOut", std::to_string(Values.TimeOut)));
    Values.Log = ToNumber(GetChildText(root, "Log", std::to_string(Values.Log)));

    // An empty address never matches an `AdvCfg`; adding one for it would add
    // another at every load.
    if (!ReadDeviceConfig(root, Values.IP) && !Values.IP.empty()) {
        AddDeviceConfig(first);
        ReadDeviceConfig(root, Values.IP);
    }
    Save();
    KeepStoredSettingsPassword(root);
    return 0;
}

void CSettingsDocument::WriteDefaults()
{
    // Nodes are appended without clearing, so the tree has to be empty: Load gets here with an
    // empty document, ResetToDefaults after Clear.
    TiXmlDocument& document = m_document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* local = new TiXmlElement("Local");
    AppendText(local, "IP", "169.254.1.1");
    AppendText(local, "ReserveIP1", "");
    AppendText(local, "ReserveIP2", "");
    AppendText(local, "ReserveIP3", "");
    AppendText(local, "EnvIP", "169.254.1.2");
    AppendText(local, "Language", "1");
    AppendText(local, "Psw", WideToUtf8(GetDefaultSettingsPassword()));
    AppendText(local, "TimeOut", "3000");
    AppendText(local, "Log", "0");
    auto* deviceConfig = new TiXmlElement("AdvCfg");
    // The same address as `IP` above, since ReadDeviceConfig finds the section by comparing the
    // two.
    deviceConfig->SetAttribute("DevIp", "169.254.1.1");
    AppendText(deviceConfig, "AutoSwitch", "0");
    for (const char* flag : {"Enviro", "preset", "screenall", "switchall", "sync"})
        AppendText(deviceConfig, flag, "1");
    AppendEmptyLists(deviceConfig);
    local->LinkEndChild(deviceConfig);
    document.LinkEndChild(local);
    Save();
}

// Loads the section whose `DevIp` equals `address`; the first one wins if several match. Without a
// match it returns 0 and leaves the fields and lists as they were.
int CSettingsDocument::ReadDeviceConfig(TiXmlElement* root, const std::wstring& address)
{
    if (root == nullptr || address.empty())
        return 0;
    TiXmlElement* current = nullptr;
    for (TiXmlElement* candidate = root->FirstChildElement("AdvCfg"); candidate != nullptr;
         candidate = candidate->NextSiblingElement("AdvCfg")) {
        if (Utf8ToWide(AttributeOrEmpty(candidate, "DevIp")) == address) {
            current = candidate;
            break;
        }
    }
    if (current == nullptr)
        return 0;

    // Sections made by WriteDefaults have no `ZoneID` or `ZonePwd`; these two calls add them
    // empty.
    Values.ZoneID = Utf8ToWide(GetChildText(current, "ZoneID", ""));
    // The field gets the opened password while the tree keeps the stored text, so saving the tree
    // does not write the opened one.
    Values.ZonePwd = OpenSecret(GetChildText(current, "ZonePwd", ""));
    Values.AutoSwitch = ToNumber(GetChildText(current, "AutoSwitch", ""));
    Values.Enviro = ToNumber(GetChildText(current, "Enviro", ""));
    Values.preset = ToNumber(GetChildText(current, "preset", ""));
    Values.screenall = ToNumber(GetChildText(current, "screenall", ""));
    Values.switchall = ToNumber(GetChildText(current, "switchall", ""));
    Values.sync = ToNumber(GetChildText(current, "sync", ""));
    Values.TX = Utf8ToWide(GetChildText(current, "TX", ""));
    Values.Group = Utf8ToWide(GetChildText(current, "Group", ""));
    Values.TXUNGroup = Utf8ToWide(GetChildText(current, "TXUNGroup", ""));

    ReadPresets(current->FirstChildElement("Preset"));
    ReadEnviroSet(current->FirstChildElement("EnviroSet"));
    ReadTXSet(current->FirstChildElement("TXSet"));
    ReadTXGroup(current->FirstChildElement("TXGroup"));
    ReadCustomizeLayout(current->FirstChildElement("CustomizeLayout"));
    return 1;
}

int CSettingsDocument::ReadPresets(TiXmlElement* list)
{
    if (list == nullptr)
        return 0;
    // Reached only when the list element exists; a missing one keeps the earlier presets. Of two
    // items with the same name emplace keeps the first, whereas the assignments in ReadEnviroSet
    // and ReadTXSet keep the last.
    Presets.clear();
    for (TiXmlElement* item = list->FirstChildElement("Item"); item != nullptr; item = item->NextSiblingElement("Item"))
        Presets.emplace(Utf8ToWide(AttributeOrEmpty(item, "PresetName")), Utf8ToWide(AttributeOrEmpty(item, "Value")));
    return 1;
}

int CSettingsDocument::ReadEnviroSet(TiXmlElement* list)
{
    if (list == nullptr)
        return 0;
    EnviroSet.clear();
    for (TiXmlElement* item = list->FirstChildElement("Item"); item != nullptr; item = item->NextSiblingElement("Item"))
        EnviroSet[Utf8ToWide(AttributeOrEmpty(item, "GroupName"))] = {Utf8ToWide(AttributeOrEmpty(item, "Url")),
                                                                      Utf8ToWide(AttributeOrEmpty(item, "logopath"))};
    return 1;
}

int CSettingsDocument::ReadTXSet(TiXmlElement* list)
{
    if (list == nullptr)
        return 0;
    TXSet.clear();
    for (TiXmlElement* item = list->FirstChildElement("Item"); item != nullptr; item = item->NextSiblingElement("Item"))
        TXSet[Utf8ToWide(AttributeOrEmpty(item, "TXName"))] = {Utf8ToWide(AttributeOrEmpty(item, "TXUrl")),
                                                               Utf8ToWide(AttributeOrEmpty(item, "TXGroup"))};
    return 1;
}

int CSettingsDocument::ReadTXGroup(TiXmlElement* list)
{
    if (list == nullptr)
        return 0;
    TXGroupList.clear();
    for (TiXmlElement* item = list->FirstChildElement("Item"); item != nullptr; item = item->NextSiblingElement("Item")) {
        const std::string name = AttributeOrEmpty(item, "TXGroupList");
        // Items without a name are left out of the list.
        if (!name.empty())
            TXGroupList.push_back(Utf8ToWide(name));
    }
    return 1;
}

int CSettingsDocument::ReadCustomizeLayout(TiXmlElement* list)
{
    if (list == nullptr)
        return 0;
    // Takes the mutex a second time on this thread, which only a recursive mutex allows.
    ClearCustomLayouts();
    // Name and value are stored as read, without the conversion to wide text that the other lists
    // get. Any number but 0 in `Lock` means locked.
    for (TiXmlElement* item = list->FirstChildElement("Item"); item != nullptr; item = item->NextSiblingElement("Item"))
        CustomLayouts.push_back({AttributeOrEmpty(item, "LayoutName"), AttributeOrEmpty(item, "Value"),
                                 ToNumber(AttributeOrEmpty(item, "Lock")) != 0});
    return 1;
}

// Builds the section for an address the file does not know yet. `Values.IP` must already hold that
// address, as it becomes the key by which the section is found.
void CSettingsDocument::AddDeviceConfig(TiXmlElement* root)
{
    auto* deviceConfig = new TiXmlElement("AdvCfg");
    deviceConfig->SetAttribute("DevIp", WideToUtf8(Values.IP));
    AppendText(deviceConfig, "ZoneID", "");
    AppendText(deviceConfig, "ZonePwd", "");
    AppendText(deviceConfig, "AutoSwitch", "0");
    for (const char* flag : {"Enviro", "preset", "screenall", "switchall", "sync"})
        AppendText(deviceConfig, flag, "1");
    AppendEmptyLists(deviceConfig);
    root->LinkEndChild(deviceConfig);
    Save();
}

// A sealed value that does not open (the key of another user, a damaged text)
// stays sealed in the copy: no typed password can match it by chance, and the
// value never turns into a readable one.
std::wstring CSettingsDocument::OpenSecret(const std::string& stored)
{
    std::string clear;
    if (m_secrets && m_secrets->Open(stored, clear))
        return Utf8ToWide(clear);
    TraceText("settings: a protected value could not be opened\n");
    return Utf8ToWide(stored);
}

SettingsPasswordCheck CSettingsDocument::CompareSettingsPassword(const std::wstring& typed)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::string stored;
    bool opened = false;
    // A stored text that is not sealed is compared as it stands. A sealed one needs the secret
    // box, and if it cannot be opened the answer is CannotOpen, so that callers can tell this from
    // a wrong password.
    if (!CSettingsSecretBox::IsSealed(m_storedSettingsPassword)) {
        stored = m_storedSettingsPassword;
        opened = true;
    } else if (m_secrets) {
        CSettingsFileLock fileLock(m_folder);
        opened = m_secrets->Open(m_storedSettingsPassword, stored);
    }
    if (!opened)
        return SettingsPasswordCheck::CannotOpen;
    std::string candidate = WideToUtf8(typed);
    const bool same = SameSecret(stored, candidate);
    Wipe(stored);
    Wipe(candidate);
    return same ? SettingsPasswordCheck::Matches : SettingsPasswordCheck::Differs;
}

bool CSettingsDocument::CheckSettingsPassword(const std::wstring& typed)
{
    // CannotOpen counts as no match here; CompareSettingsPassword tells the two apart.
    return CompareSettingsPassword(typed) == SettingsPasswordCheck::Matches;
}

int CSettingsDocument::SetSettingsPassword(const std::wstring& clear, SettingsWriteProblem* problem)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::string text = WideToUtf8(clear);
    // Set inside the callback and used after ChangeFile returns. The node belongs to the document,
    // and holding the recursive mutex here keeps other threads from reloading it in between.
    TiXmlElement* root = nullptr;
    const int result = ChangeFile(
        [&](TiXmlElement* first) -> FileChange {
            std::string sealed;
            // Sealing comes before the tree is touched, so without a usable key neither the tree
            // nor the file changes.
            if (!FindRoot(first, root) || !SealSecret(text, sealed, problem))
                return {0, false};
            SetChildText(root, "Psw", sealed);
            return {1, true};
        },
        problem);
    Wipe(text);
    // The kept copy follows only a successful save; after a failure, checks still use the previous
    // password.
    if (result == 1)
        KeepStoredSettingsPassword(root);
    return result;
}

bool CSettingsDocument::SealSecret(const std::string& clear, std::string& stored, SettingsWriteProblem* problem)
{
    // An empty password is stored as empty text and needs no key; Save passes over such texts too.
    if (clear.empty()) {
        stored.clear();
        return true;
    }
    if (m_secrets && m_secrets->Seal(clear, stored))
        return true;
    if (problem != nullptr)
        *problem = {SettingsWriteProblem::Cause::KeyUnusable, m_secrets ? m_secrets->KeyError() : 0};
    TraceText("settings: no protection key; a password was not saved\n");
    return false;
}

// Called after a save, so the kept text is the sealed one whenever a key exists.
void CSettingsDocument::KeepStoredSettingsPassword(TiXmlElement* root)
{
    // A missing element, or one without text, gives an empty string.
    const TiXmlElement* element = root != nullptr ? root->FirstChildElement("Psw") : nullptr;
    const TiXmlNode* text = element != nullptr ? element->FirstChild() : nullptr;
    m_storedSettingsPassword = text != nullptr && text->ToText() != nullptr ? text->ValueStr() : std::string();
}

// The writers of passwords seal them before they reach the tree, so a clear one
// here is a value the file held in clear already (an older file) or the
// installation's default: it is sealed on the way out when a key can be had, and
// otherwise written as it was, so that a key that can be neither read nor made
// never stops the saving of anything else.
bool CSettingsDocument::Save(SettingsWriteProblem* problem)
{
    // Load sets both, so a save before the first Load is refused.
    if (m_path.empty() || !m_secrets) {
        if (problem != nullptr)
            *problem = {SettingsWriteProblem::Cause::FileUnreadable, 0};
        return false;
    }
    std::vector<TiXmlText*> secrets;
    CollectSecretTexts(&m_document, secrets);
    for (TiXmlText* text : secrets) {
        // A sealed text must not be sealed again, since opening it once would then give back
        // sealed text instead of the password.
        if (text->ValueStr().empty() || CSettingsSecretBox::IsSealed(text->ValueStr()))
            continue;
        std::string sealed;
        if (!m_secrets->Seal(text->ValueStr(), sealed)) {
            TraceText("settings: no protection key; a stored password stays as it was\n");
            // Ends only the sealing: the remaining texts stay as they are and the file is still
            // written below.
            break;
        }
        // The sealed text goes into the tree as well, where KeepStoredSettingsPassword picks it up
        // after the save.
        text->SetValue(sealed);
    }
    const int error = SaveSettingsXml(m_path, m_document, m_hasByteOrderMark);
    if (error == 0)
        return true;
    if (problem != nullptr)
        *problem = {SettingsWriteProblem::Cause::FileNotWritten, error};
    TraceText("settings: the settings file could not be written\n");
    return false;
}
