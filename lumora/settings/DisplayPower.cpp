/*
 * Builds the command text that switches displays on or off from what the wall panels show.
 * CollectDisplayPowerNames walks the panels and feeds one NameCollector, through AddWall for walls
 * and directly for multiview devices; DisplayPowerLine puts the command in front. Because all
 * panels share that collector, a receiver shown on two walls is still named once.
 */
#include "lumora/settings/DisplayPower.h"

#include "lumora/dataop/GridLimit.h"
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// Keeps normalized keys for spotting duplicates beside the output text, which holds the names as
// they were given.
class NameCollector {
public:
    // Receivers and video processors: skipped when empty or already named.
    void AddOnce(const std::string& name)
    {
        // With "RX1" already added, " rx1 " gives the same key "rx1" and is skipped.
        const std::string key = Key(name);
        if (key.empty() || std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end())
            return;
        Add(name);
    }
    // Multiview devices: named every time a panel shows one.
    void Add(const std::string& name)
    {
        // The key is recorded here too, so a later AddOnce of the same name adds nothing.
        m_keys.push_back(Key(name));
        m_text += name;
        m_text += ' ';
    }
    // The cells' receivers, row by row.
    void AddCells(int n, int m, const std::map<std::string, std::string>& rxCells)
    {
        for (int i = 0; i < GridSide(n); ++i)
            for (int j = 0; j < GridSide(m); ++j) {
                // Cells are keyed "row_column" from zero: two rows of three run from "0_0" to
                // "1_2". A position without an entry is passed over.
                const auto cell = rxCells.find(std::to_string(i) + "_" + std::to_string(j));
                if (cell != rxCells.end())
                    AddOnce(cell->second);
            }
    }
    const std::string& Text() const { return m_text; }

private:
    static std::string Key(const std::string& name)
    {
        std::string key = TrimText(name);
        // The unsigned char parameter matters: tolower is undefined for negative values, which
        // bytes of UTF-8 names can be.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return key;
    }

    std::vector<std::string> m_keys;
    std::string m_text;
};

void AddWall(const CTVWallLMDlg& pane, CJsonDataManager& model, NameCollector& names)
{
    switch (pane.WallKind) {
    case e_DevKind_Scene: {
        // Held until the names are copied, since the record's cells are read in place.
        CriticalSectionLock lock(model.SceneLock);
        if (auto scene = model.FindScene(pane.WallName.c_str()))
            names.AddCells(scene->n, scene->m, scene->rxCells);
        break;
    }
    case e_DevKind_VScene: {
        CriticalSectionLock lock(model.VSceneLock);
        if (auto wall = model.FindVSceneByName(pane.WallName.c_str())) {
            names.AddCells(wall->n, wall->m, wall->rxCells);
            for (const auto& screen : wall->screens)
                for (const std::string& device : screen->devices)
                    names.AddOnce(device);
        }
        break;
    }
    case e_DevKind_WScene2: {
        CriticalSectionLock lock(model.FSceneLock);
        if (auto wall = model.FindFScene(pane.WallName))
            names.AddCells(wall->n, wall->m, wall->rxCells);
        break;
    }
    default:
        break;
    }
}

} // namespace

std::string CollectDisplayPowerNames(const std::vector<CTVWallInfoDlg*>& panels, CJsonDataManager& model)
{
    NameCollector names;
    for (const CTVWallInfoDlg* panel : panels) {
        if (panel == nullptr)
            continue;
        // This panel kind covers all three wall families; the pane's WallKind tells them apart in
        // AddWall.
        if (panel->Kind == e_DevKind_Scene) {
            if (panel->WallPane != nullptr)
                AddWall(*panel->WallPane, model, names);
        } else if (panel->Kind == e_DevKind_MSceneTile || panel->Kind == e_DevKind_MSceneOverlay) {
            if (panel->MScenePane != nullptr && !panel->MScenePane->DeviceTrueName.empty())
                names.Add(panel->MScenePane->DeviceTrueName);
        }
    }
    return names.Text();
}

std::string DisplayPowerLine(bool on, const std::string& names)
{
    return std::string("config set device sinkpower ") + (on ? "on" : "off") + " " + names;
}
