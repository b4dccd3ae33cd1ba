#pragma once
// The body of a capture job: walks a copy of the monitor chooser's entries and
// gathers the commands that reproduce what the zone's displays show, asking the
// control server for the two layout JSON texts it cannot rebuild from the model.
// It holds copies and the client, never a window, so it runs on the preset worker,
// in tests and in the benchmark alike.
#include "lumora/walls/MonitorInfoStatic.h"
#include "platform/base/WinTypes.h"

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

class CJsonDataManager;
class CLWNetClient;

// The settings key of quick preset `slot`: "<slot>||UnifiedGroupName".
std::wstring QuickPresetKey(int slot);

class CPresetCapture {
public:
    static constexpr DWORD kReplyTimeoutMs = 3000;

    // `vsceneLayoutEvent` and `wscene2Event` are set (never pulsed) by the main
    // window when the client has kept the matching reply; the capture resets each
    // just before its request, so a reply that comes before the wait still counts.
    CPresetCapture(std::vector<MonitorEntry> entries, CLWNetClient& client, CJsonDataManager& model,
                   HANDLE vsceneLayoutEvent, HANDLE wscene2Event);

    // Gathers the value to store (UTF-8, each command followed by ";", the ten groups
    // in their fixed order). False when `stop` turned true meanwhile: whoever stops
    // the job also sets both events, which wakes a wait at once; the value is then
    // incomplete and must not be stored.
    bool Run(const std::atomic<bool>& stop, std::string& value);

    // The two requests, the client's by default: "vscene layout getjson <wall>
    // <layout>" and "wscene2 getjson". Each is sent after its event was reset.
    std::function<void(const std::string& wall, const std::string& layout)> RequestVsceneLayout;
    std::function<void()> RequestWscene2;

private:
    enum Group {
        MatrixSet,
        MsceneChange,
        ParamSet,
        SceneConnect,
        VsceneLayoutUpdate,
        VsceneGetJson,
        Wscene2Update,
        Wscene2GetJson,
        MatrixGet,
        ParamGet,
        GroupCount
    };
    enum class Wait { Signalled, TimedOut, Stopped };

    void AddReceiver(const std::string& name);
    void AddMultiview(const std::string& name);
    void AddSceneOfWall(const std::string& name, const std::string& current);
    // False when the job was stopped during its request.
    bool AddVsceneOfWall(const std::string& name, const std::string& current, const std::atomic<bool>& stop);
    bool AddWscene2OfWall(const std::string& name, const std::string& current, const std::atomic<bool>& stop);
    Wait WaitForReply(HANDLE event, const std::atomic<bool>& stop) const;
    // Appends the command and its ";"; a command that could not go out as one line
    // later (a ";", CR or LF in it, or longer than the client's send queue) is left
    // out with a log line.
    void Add(Group group, const std::string& command);

    std::vector<MonitorEntry> m_entries;
    CLWNetClient& m_client;
    CJsonDataManager& m_model;
    HANDLE m_vsceneLayoutEvent;
    HANDLE m_wscene2Event;
    std::array<std::string, GroupCount> m_groups;
};
