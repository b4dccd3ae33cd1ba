/*
 * Turns the monitor entries into one string of commands, each ended by ";". Run visits the entries
 * in order, and the Add methods sort their commands into m_groups by kind; joining the groups at
 * the end puts every "matrix set" ahead of every "param get", whichever display each came from.
 * Receivers, multiviews and scenes come from the model alone, while vscene and wscene2 walls also
 * need a reply from the server. Layout records are read under the model's locks, which are
 * released before any wait.
 */
#include "lumora/settings/PresetCapture.h"

#include "lumora/dataop/GridLimit.h"
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/Trace.h"

#include <cstdio>

namespace {

// Stands in for an empty name, so that the words after it in a command keep their position.
constexpr char kNull[] = "NULL";

std::string OrNull(const std::string& text) { return text.empty() ? kNull : text; }

// A layout JSON text as one line: CR, LF and tab between its tokens are white space
// to JSON, so each becomes a blank; inside a string they are content and stay, and
// the line is then refused as any other line holding a break.
std::string JsonOnOneLine(std::string json)
{
    // After a backslash the next character counts as content whatever it is: in "a\"b" the middle
    // quote does not end the string, while after two backslashes a quote does.
    bool inString = false;
    bool escaped = false;
    for (char& c : json) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
        }
    }
    return json;
}

// True when `name` ("<wall>-<rest>") splits at its first "-" and its rest is `current`.
bool LayoutMatches(const std::string& name, const std::string& current, std::pair<std::string, std::string>& parts)
{
    // Only the first "-" splits: "wall1-2-3" gives "wall1" and "2-3", which matches the current
    // layout "2-3" but not "3". Callers stop at the first match, so `parts` still holds its two
    // halves afterwards.
    return SplitAtFirstOf(name, parts.first, parts.second, "-") && parts.second == current;
}

} // namespace

std::wstring QuickPresetKey(int slot) { return FormatText(L"%d||%ls", slot, L"UnifiedGroupName"); }

// The default requests hold a reference to the client, and the model is kept by reference too, so
// both must outlive the capture. The event handles are only used here, not closed.
CPresetCapture::CPresetCapture(std::vector<MonitorEntry> entries, CLWNetClient& client, CJsonDataManager& model,
                               HANDLE vsceneLayoutEvent, HANDLE wscene2Event)
    : RequestVsceneLayout([&client](const std::string& wall, const std::string& layout) {
          client.VsceneLayoutGetJson(wall.c_str(), layout.c_str());
      }),
      RequestWscene2([&client] { client.Wscene2GetJson(nullptr); }), m_entries(std::move(entries)),
      m_client(client), m_model(model), m_vsceneLayoutEvent(vsceneLayoutEvent), m_wscene2Event(wscene2Event)
{
}

bool CPresetCapture::Run(const std::atomic<bool>& stop, std::string& value)
{
    // Lets the same object run again; AddWscene2OfWall also relies on empty groups to tell that it
    // has not asked yet.
    for (std::string& group : m_groups)
        group.clear();
    for (const MonitorEntry& entry : m_entries) {
        if (stop)
            return false;
        switch (entry.Kind) {
        case e_MonitorReceiver:
            AddReceiver(entry.TrueName);
            break;
        case e_MonitorMultiview:
            AddMultiview(entry.TrueName);
            break;
        case e_MonitorVideoWall: {
            // The entry does not tell which sort of layout the wall shows, so all three are tried
            // with the same current name; one without a matching layout adds nothing.
            const std::string current = m_model.GetParam(entry.TrueName);
            AddSceneOfWall(entry.TrueName, current);
            if (!AddVsceneOfWall(entry.TrueName, current, stop) || !AddWscene2OfWall(entry.TrueName, current, stop))
                return false;
            break;
        }
        default:
            break;
        }
    }
    // Catches a stop that came during the last entry. `value` is not touched before this point, so
    // a stopped run leaves the caller's text as it was.
    if (stop)
        return false;
    value.clear();
    for (const std::string& group : m_groups)
        value += group;
    return true;
}

void CPresetCapture::Add(Group group, const std::string& command)
{
    // ";" ends a command in the stored value, so one inside a command would cut it in two when the
    // value is split. Breaks are spelled out in the log text to keep the entry on one line.
    if (command.find_first_of(";\r\n") != std::string::npos) {
        const std::string shown = ReplaceAll(ReplaceAll(command, "\r", "\\r"), "\n", "\\n");
        CAppLogFile::GetInstance()->Print("preset command left out, it holds a separator or line break: %s",
                                          shown.c_str());
        return;
    }
    // The command plus two more bytes must stay below the capacity: if that were 1000, a command
    // of 997 bytes would pass and one of 998 would be left out.
    if (command.size() + 2 >= static_cast<size_t>(CNetTcpC::SendCapacity)) {
        CAppLogFile::GetInstance()->Print("preset command left out, %zu bytes do not fit one send: %.60s...",
                                          command.size(), command.c_str());
        return;
    }
    m_groups[group] += command;
    m_groups[group] += ';';
}

void CPresetCapture::AddReceiver(const std::string& name)
{
    // A receiver RX1 routed to TX1 gives "matrix set TX1 RX1", and "matrix set NULL RX1" when the
    // routed name is empty.
    Add(MatrixSet, "matrix set " + OrNull(m_model.GetRoutedTx(name.c_str())) + " " + name);
}

void CPresetCapture::AddMultiview(const std::string& name)
{
    const std::string current = m_model.GetParam(name);
    std::vector<CJsonDataManager::MScenePtr> layouts;
    m_model.GetMScenesOfDevice(name.c_str(), e_DevKind_MSceneOverlay, layouts);
    // The text is put together under the lock and used after it. Windows w1 with TX1 and w2 with
    // no source give "w1 TX1 w2 NULL ".
    std::string windows;
    bool found = false;
    {
        // Reply handlers change a layout's windows in place.
        CriticalSectionLock lock(m_model.MSceneLock);
        for (const CJsonDataManager::MScenePtr& layout : layouts) {
            if (layout->layoutName != current)
                continue;
            for (const auto& window : layout->windows)
                windows += window->name + " " + OrNull(window->tx) + " ";
            found = true;
            break;
        }
    }
    // `found` is kept apart from `windows`, so a layout without windows still gets its commands,
    // while an unknown current layout gets none, not even the param ones.
    if (!found)
        return;
    Add(MsceneChange, "mscene change " + name + " " + current + " " + windows);
    Add(ParamSet, "param set " + name + " " + current);
    Add(ParamGet, "param get " + name);
}

// A scene is taken by its name containing the wall's name: a scene of another wall
// whose name contains this one and whose layout part matches is taken too.
void CPresetCapture::AddSceneOfWall(const std::string& name, const std::string& current)
{
    std::vector<CJsonDataManager::ScenePtr> scenes;
    m_model.GetScenesByName(name.c_str(), scenes);
    std::string sceneName;
    std::string encoders;
    std::string receivers;
    std::pair<std::string, std::string> parts;
    {
        CriticalSectionLock lock(m_model.SceneLock);
        // Points into `scenes`, which does not change while the pointer is in use.
        const CJsonDataManager::ScenePtr* chosen = nullptr;
        for (const CJsonDataManager::ScenePtr& scene : scenes) {
            if (LayoutMatches(scene->name, current, parts)) {
                chosen = &scene;
                break;
            }
        }
        if (chosen == nullptr)
            return;
        const CSceneInfo& scene = **chosen;
        sceneName = scene.name;
        for (int i = 0; i < GridSide(scene.n); ++i) {
            for (int j = 0; j < GridSide(scene.m); ++j) {
                // Cells are keyed "<i>_<j>" and walked with j running fastest: a 2 by 2 scene
                // gives 0_0, 0_1, 1_0, 1_1. A cell missing from txCells is written as NULL to hold
                // its place in the list; one missing from rxCells is passed over.
                const std::string cell = std::to_string(i) + "_" + std::to_string(j);
                const auto encoder = scene.txCells.find(cell);
                const std::string shown = encoder == scene.txCells.end() ? kNull : encoder->second;
                if (!shown.empty())
                    encoders += shown + " ";
                const auto receiver = scene.rxCells.find(cell);
                if (receiver != scene.rxCells.end())
                    receivers += receiver->second + " ";
            }
        }
    }
    Add(SceneConnect, "scene connect " + sceneName + " " + encoders);
    Add(MatrixGet, "matrix get " + receivers);
    Add(ParamSet, "param set " + parts.first + " " + parts.second);
    Add(ParamGet, "param get " + parts.first);
}

bool CPresetCapture::AddVsceneOfWall(const std::string& name, const std::string& current,
                                     const std::atomic<bool>& stop)
{
    std::vector<CJsonDataManager::VScenePtr> layouts;
    m_model.GetVScenesOfWall(name.c_str(), layouts);
    std::pair<std::string, std::string> parts;
    {
        CriticalSectionLock lock(m_model.VSceneLock);
        bool found = false;
        for (const CJsonDataManager::VScenePtr& layout : layouts) {
            if (LayoutMatches(layout->name, current, parts)) {
                found = true;
                break;
            }
        }
        if (!found)
            return true;
    }
    // The old text goes first, so an earlier wall's layout cannot be taken for this one. The reset
    // must come before the request: after it, it could wipe out a quick reply and the wait would
    // run its full three seconds.
    m_client.ClearVsceneLayoutJson();
    ResetEvent(m_vsceneLayoutEvent);
    RequestVsceneLayout(parts.first, parts.second);
    switch (WaitForReply(m_vsceneLayoutEvent, stop)) {
    case Wait::Stopped:
        return false;
    case Wait::TimedOut:
        TraceText("recv vscene timeout!\r\n");
        // True, because false is kept for a stopped job: the wall loses its vscene commands, but
        // the capture goes on with the next step.
        return true;
    case Wait::Signalled:
        break;
    }
    TraceText("recv vscene ok!\r\n");
    Add(VsceneLayoutUpdate, "vscene layout update " + JsonOnOneLine(m_client.GetVsceneLayoutJson()));
    Add(VsceneGetJson, "vscene getjson");
    Add(MatrixGet, "matrix get");
    Add(ParamSet, "param set " + parts.first + " " + parts.second);
    Add(ParamGet, "param get " + parts.first);
    return true;
}

// The wscene2 text covers every wscene2 wall: it is asked for once per capture, and
// the reply reloads the wscene2 records, so only the texts copied here are used after.
bool CPresetCapture::AddWscene2OfWall(const std::string& name, const std::string& current,
                                      const std::atomic<bool>& stop)
{
    std::vector<CJsonDataManager::FScenePtr> layouts;
    m_model.GetFScenesOfWall(name.c_str(), layouts);
    std::pair<std::string, std::string> parts;
    {
        CriticalSectionLock lock(m_model.FSceneLock);
        bool found = false;
        for (const CJsonDataManager::FScenePtr& layout : layouts) {
            if (LayoutMatches(layout->sceneId, current, parts)) {
                found = true;
                break;
            }
        }
        if (!found)
            return true;
    }
    // Filled groups mean an earlier wall already fetched the text. After a timeout, or when Add
    // refused the text, a group is still empty and the next wscene2 wall asks again.
    if (m_groups[Wscene2Update].empty() || m_groups[Wscene2GetJson].empty()) {
        m_client.ClearWscene2Json();
        ResetEvent(m_wscene2Event);
        RequestWscene2();
        switch (WaitForReply(m_wscene2Event, stop)) {
        case Wait::Stopped:
            return false;
        case Wait::TimedOut:
            TraceText("recv fscene timeout!\r\n");
            return true;
        case Wait::Signalled:
            break;
        }
        TraceText("recv fscene ok!\r\n");
        Add(Wscene2Update, "wscene2 update " + JsonOnOneLine(m_client.GetWscene2Json()));
        Add(Wscene2GetJson, "wscene2 getjson");
    }
    // Needed for each wall, also when the shared text was already there; a wall whose own request
    // timed out does not get here.
    Add(ParamSet, "param set " + parts.first + " " + parts.second);
    Add(ParamGet, "param get " + parts.first);
    return true;
}

CPresetCapture::Wait CPresetCapture::WaitForReply(HANDLE event, const std::atomic<bool>& stop) const
{
    const DWORD result = WaitForSingleObject(event, kReplyTimeoutMs);
    // Looked at before the result, since whoever stops the job also sets the event and the wake-up
    // would pass for a reply. Any result other than a set event, a failed wait included, counts as
    // a timeout.
    if (stop)
        return Wait::Stopped;
    return result == WAIT_OBJECT_0 ? Wait::Signalled : Wait::TimedOut;
}
