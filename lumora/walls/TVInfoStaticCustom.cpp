// The layout list's custom layouts: a press on the create entry names and stores a
// new one, the lock icon stores its lock, the delete icon removes it after a question;
// neither icon sends anything to the device.
// A panel retired during the dialog, the question or the main window's handling is
// left alone from then on: nothing is written, sent or touched.
#include "lumora/walls/TVInfoStatic.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/CustomMessageBox.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/walls/CustomizeLayoutDlg.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"

#include <algorithm>

namespace {

// Saving, locking and deleting all report with this same text, so the key is what tells which
// layout was concerned.
void LogFailedWrite(const std::string& key)
{
    CAppLogFile::GetInstance()->Print("Write a new custom layout: %s failed. \n", key.c_str());
}

} // namespace

// Group "A", device "B" and name "C" give "A||B||C". Saving, locking and deleting must all build
// the key here, or they would miss each other's entry. It reads the panel, so it may be called
// only while the panel is alive.
std::string CTVInfoStatic::CustomLayoutKey(const std::string& name) const
{
    return WideToUtf8(m_panel->GetGroupName()) + "||" + WideToUtf8(m_panel->Title) + "||" + name;
}

std::vector<std::string> CTVInfoStatic::TakenLayoutNames() const
{
    // A name can occur more than once, from the panel and again from the model; the list serves
    // only to tell which names are taken.
    std::vector<std::string> names;
    for (const MSceneLayoutItem& item : m_panel->MSceneLayouts)
        names.push_back(item.LayoutName);
    std::vector<CJsonDataManager::MScenePtr> records;
    CJsonDataManager& model = *CJsonDataManager::GetInstance();
    // The lock is held until the names have been copied out, as the records are shared with the
    // model.
    CriticalSectionLock lock(model.MSceneLock);
    const std::string device = WideToUtf8(m_panel->Title);
    for (int kind : {e_DevKind_MSceneTile, e_DevKind_MSceneOverlay}) {
        model.GetMScenesOfDevice(device.c_str(), kind, records);
        for (const auto& record : records)
            names.push_back(record->layoutName);
    }
    return names;
}

// The result is a position in the panel's layouts, not in Items. DeleteCustomLayout turns the -1
// into row 0.
int CTVInfoStatic::LayoutRow(const std::string& layoutName) const
{
    for (size_t i = 0; i < m_panel->MSceneLayouts.size(); ++i)
        if (m_panel->MSceneLayouts[i].LayoutName == layoutName)
            return static_cast<int>(i);
    return -1;
}

void CTVInfoStatic::StoreLock(const LayoutListItem& row)
{
    const std::string key = CustomLayoutKey(row.Name);
    // A failed write is only logged; the row on screen keeps the lock state the user chose.
    if (CSettingsDocument::GetInstance()->SetCustomLayoutLock(key, row.Locked) == 0)
        LogFailedWrite(key);
}

CTVInfoStatic::PressEnd CTVInfoStatic::CreateCustomLayout()
{
    CTVWallInfoDlg* panel = m_panel;
    // Group and device are copied before the dialog opens, so the later steps work with the names
    // it was opened for.
    const std::string group = WideToUtf8(panel->GetGroupName());
    const std::string device = WideToUtf8(panel->Title);
    CCustomizeLayoutDlg dialog;
    dialog.GroupName = group;
    dialog.DeviceName = device;
    dialog.TakenNames = TakenLayoutNames();
    {
        // DoModal runs its own message loop, in which the panel can be retired. The guard must
        // exist before that loop starts and be asked before any member is used again.
        CTVWallInfoDlg::ModalGuard guard(panel);
        const INT_PTR result = dialog.DoModal();
        if (guard.Retired())
            return PressEnd::Abandoned;
        if (result != IDOK) {
            RedrawNow();
            return PressEnd::Done;
        }
    }
    const std::string name = WideToUtf8(dialog.EnteredName);
    // The model may have changed while the dialog was open.
    if (CustomLayoutNameRefusal(group, device, name, TakenLayoutNames()) != nullptr) {
        CAppLogFile::GetInstance()->Print("A custom layout name was refused before it was stored.\n");
        RedrawNow();
        return PressEnd::Done;
    }
    // Makes the next paint measure the content height again, although one is already stored.
    Rebuild = 1;
    // Takes off the create entry, which is the last row. From A, B, create the list becomes A, B;
    // the next paint can then append the new layout's row and put a fresh create entry behind it.
    if (!Items.empty())
        Items.pop_back();
    const std::string key = CustomLayoutKey(name);
    CSettingsDocument& settings = *CSettingsDocument::GetInstance();
    if (settings.SaveCustomLayout(key, "", false) == 0)
        LogFailedWrite(key);

    std::unique_ptr<CMSceneInfo> copy;
    {
        CJsonDataManager& model = *CJsonDataManager::GetInstance();
        CriticalSectionLock lock(model.MSceneLock);
        std::vector<CJsonDataManager::MScenePtr> overlays;
        model.GetMScenesOfDevice(device.c_str(), e_DevKind_MSceneOverlay, overlays);
        if (overlays.empty())
            return PressEnd::Abandoned;
        // The new layout starts as a copy of the device's first overlay, and whatever is not set
        // below keeps that overlay's value. The copy is made under the lock; afterwards it belongs
        // to this function alone, so it can be changed, and the main window called, without
        // holding the lock.
        copy = std::make_unique<CMSceneInfo>(*overlays.front());
    }
    copy->SetLayoutName(name);
    copy->mode = "overlay";
    copy->groups.Insert(group, 1);
    copy->IsCustom = 1;
    copy->CustomLayout = 1;
    copy->Locked = 0;
    CustomLayoutItem item;
    // Reads back the entry saved above under the same key. Passing the address of this local is
    // possible because SendMessage returns only after the message has been handled; a posted
    // message would find it gone.
    settings.GetCustomLayout(key, item);
    if (CWnd* main = AfxGetMainWnd()) {
        CTVWallInfoDlg::ModalGuard guard(panel);
        // The main window owns the copy from here on.
        main->SendMessage(UM_MSCENE_LAYOUT_CHOSEN, reinterpret_cast<WPARAM>(copy.release()),
                          reinterpret_cast<LPARAM>(&item));
        if (guard.Retired())
            return PressEnd::Abandoned;
    }
    // Paints at once, and the paint runs UpdateRows, which puts the create entry back.
    RedrawNow();
    return PressEnd::Done;
}

CTVInfoStatic::PressEnd CTVInfoStatic::DeleteCustomLayout(size_t index)
{
    CTVWallInfoDlg* panel = m_panel;
    // The name is copied because the row it comes from is erased further down, while the name is
    // needed until the end.
    const std::string name = Items[index].Name;
    CLanguageTable& texts = *CLanguageTable::GetInstance();
    {
        CTVWallInfoDlg::ModalGuard guard(panel);
        const INT_PTR answer = ShowCustomMessageBox(PutTextInText(texts.Translate(L"NOTIFY_DELETE_LAYOUT"), Utf8ToWide(name)),
                                                    texts.Translate(L"UI_ATTENTION"), 3, this);
        if (guard.Retired())
            return PressEnd::Abandoned;
        // A refused question still counts as a press, so the interval starts; the list itself has
        // not changed.
        if (answer != IDOK)
            return PressEnd::Done;
    }
    Rebuild = 1;
    // UpdateRows removes nothing, so all custom rows and the create entry go here and come back
    // with the next paint. From A, custom B, custom C and create just A is left; when B was
    // deleted, the paint adds C and create again.
    Items.erase(std::remove_if(Items.begin(), Items.end(), [](const LayoutListItem& row) { return row.Type != 0; }),
                Items.end());
    const std::string key = CustomLayoutKey(name);
    if (CSettingsDocument::GetInstance()->DeleteCustomLayout(key) == 0)
        LogFailedWrite(key);
    const std::string device = WideToUtf8(panel->Title);
    // The panel's list must lose the layout before LayoutRow counts positions in it, and before
    // the repaint, which would otherwise add the deleted row again.
    panel->RemoveMSceneLayout(device, name);
    // Only the settings change: the selection moves to the row of the layout the
    // device still shows, row 0 when that was the deleted one, without applying it.
    if (Items.size() > 1)
        MoveSelection(std::max(0, LayoutRow(panel->MScenePane != nullptr ? panel->MScenePane->GetCurrentLayout()
                                                                         : std::string())));
    CJsonDataManager::GetInstance()->RemoveMScene(device, name);
    RedrawNow();
    return PressEnd::Done;
}

// RDW_UPDATENOW paints before the call returns, so Items is rebuilt by the time the caller goes
// on.
void CTVInfoStatic::RedrawNow() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
