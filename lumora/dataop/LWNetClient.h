#pragma once
// The process-wide client of the control server's text protocol: command lines
// ending CR LF go out; reply blocks ending CR LF CR LF come back, each holding one
// or more replies separated by ";". It remembers its own window commands so that
// their echoes can be told from other clients' changes.
#include "lumora/dataop/NetTcpC.h"
#include "lumora/dataop/PendingCommand.h"
#include "lumora/foundation/VsceneWindowReply.h"
#include "lumora/foundation/WsceneWindowReply.h"

#include <list>
#include <mutex>
#include <string>

class CJsonDataManager;

class CLWNetClient : public CNetTcpC {
public:
    // The longest reply block and reply text the client takes, in bytes.
    static constexpr int kReplyLimit = 16 * 1024 * 1024;

    static CLWNetClient* GetInstance();
    // The clocks that the process-wide instance starts with when GetInstance makes
    // it; tests and benchmarks shorten the settle pauses.
    static void SetInstanceTimings(const NetTimings& timings);
    // Stops both threads of the client, waits for them, then deletes it.
    static void ReleaseInstance();

    CLWNetClient();
    ~CLWNetClient() override;

    // Tell the owner window that the link was lost and that it is up, once the server
    // answers on the first link or on a new one (UM_LINK_STATE).
    void OnDisconnect() override;
    int Reconnect() override;
    char* FindFrame() override;
    void ConsumeFrame() override;
    int HandleFrame(char* frame) override;
    int SendKeepAlive() override;

    // Connects to ServerAddress:ServerPort and turns automatic reconnection on.
    int ConnectServer();
    void AddPendingCommand(const std::string& line);
    // True when the reply echoes one of this client's commands sent within the time-out.
    bool MatchPendingCommand(const std::string& reply);
    void OnReceiveText(const char* text);
    void DispatchReplies(const std::string& text);
    // Acts on one reply; runs on the receive thread under ReassemblyLock.
    void DispatchReply(const std::string& reply);

    // Handlers of the line replies; each takes the reply, or for "param info:",
    // "vscene layout json string:" and "wscene2 json string:" the text after the heading.
    void OnMatrixInformation(const std::string& reply);
    void OnNotifyEndpoint(const std::string& reply);
    void OnParamInfo(const std::string& text);
    void OnVsceneLayoutJson(const std::string& text);
    void OnWscene2Json(const std::string& text);
    void OnMsceneChange(const std::string& reply);
    void OnMsceneActive(const std::string& reply);
    void OnParamSet(const std::string& reply);
    void OnMatrixSet(const std::string& reply);

    // Command builders. Texts are UTF-8; a null text counts as empty. A line whose
    // arguments hold CR or LF is refused (0) and never written.
    void Wscene2GetJson(const char* ignored);
    // Without a text: "matrix get"; an empty text keeps the blank after "get".
    void MatrixGet(const char* text = nullptr);
    int MatrixSet(const char* text);
    int MsceneChange(const char* text);
    void VsceneWindowChangeTx(const char* text);
    void VsceneScreenChangeTx(const char* wall, const char* layout, const char* screen, const char* source);
    int VsceneWindowOpen(const char* wall, const char* layout, const char* screen, const char* window, int x, int y,
                         int width, int height, const char* source);
    void VsceneWindowClose(const char* wall, const char* layout, const char* screen, const char* window);
    int VsceneWindowAdjust(const char* wall, const char* layout, const char* screen, const char* window, int x, int y,
                           int width, int height);
    // Always raises the window to the top.
    void VsceneWindowMove(const char* wall, const char* layout, const char* screen, const char* window,
                          const char* ignored);
    void VsceneLayoutGetJson(const char* first, const char* second);
    int MviewSet(const char* device, const char* ignored, const char* windows);
    void VsceneActive(const char* wall, const char* layout);
    int ParamSet(const char* text);
    void MsceneActive(const char* text);
    void ParamGet(const char* text);
    // A complete line without its line end.
    int SendCommand(const char* line);
    void Wscene2Active(const char* text);
    int Wscene2WindowOpen(const char* wall, const char* window, int x, int y, int width, int height,
                          const char* source);
    void Wscene2WindowClose(const char* wall, const char* window);
    void Wscene2WindowAdjust(const char* wall, const char* window, int x, int y, int width, int height);
    // Always raises the window to the top.
    void Wscene2WindowMove(const char* wall, const char* window, const char* ignored);

    // Set by the connection code before ConnectServer.
    std::wstring ServerAddress;
    int ServerPort = 0;
    // How long a sent window command waits for its echo, in milliseconds.
    std::atomic<int> CommandResponseTimeout{3000};
    // Set by "param get"; cleared by the parameter reply.
    std::atomic<BYTE> ReplyAwaited{0};
    // Set by "vscene layout getjson"; cleared by the layout reply. A flag of its own:
    // a late answer to an earlier "param get" would otherwise take the mark of the
    // layout request, and the layout reply behind it would be dropped.
    std::atomic<BYTE> LayoutReplyAwaited{0};

    // The texts of the last video-wall layout and wscene2 JSON replies (CR LF turned
    // into blanks). The receive thread rewrites them; any thread reads a copy.
    std::string GetVsceneLayoutJson() const;
    std::string GetWscene2Json() const;
    void ClearVsceneLayoutJson();
    void ClearWscene2Json();

private:
    enum class Echo { None, Pending };
    enum class Answer { None, ParamInfo, LayoutJson };

    // Writes line + CR LF; 0 when refused.
    int QueueCommand(const std::string& line, Echo echo = Echo::None, Answer answer = Answer::None);

    using StoreJson = void (CJsonDataManager::*)(const char* json);
    void OnDeviceList(const std::string& reply);
    void OnJsonList(const std::string& reply, StoreJson store, UINT ready);
    void OnZoneList(const std::string& reply);
    // Closes every wall window, then replaces the list; false when the client was
    // asked to stop meanwhile and the list was left alone.
    bool ReplaceWallList(const std::string& reply, StoreJson store);
    void OnVsceneReply(const std::string& reply, VsceneReplyKind kind, Echo echo);
    void OnWsceneReply(const std::string& reply, WsceneReplyKind kind, Echo echo);

    mutable std::mutex m_jsonLock;
    std::string VsceneLayoutJson;
    std::string Wscene2Json;

    CRITICAL_SECTION ReassemblyLock;
    std::string ReassemblyBuffer;
    CRITICAL_SECTION PendingLock;
    std::list<PendingCommand> PendingCommands;
    // End of the terminator that the last FindFrame found.
    int m_frameEnd = 0;
    // Set by ConnectServer for the first link and by every reconnection; the first reply
    // after it tells the owner the link is up: a server that accepts and never answers is not.
    std::atomic<bool> m_returnUnannounced{false};
};
