#pragma once
// The process-wide client of the control server's binary framed protocol. Frames
// carry a 24-byte big-endian header whose first word is the frame's total length.
// Replies go into the protocol's stores and are announced to the owner window.
// Nothing gives the client an address or an owner window yet, so it stays idle
// until someone sets both and calls ConnectAndLogin.
#include "lumora/dataop/NetTcpC.h"

#include <atomic>
#include <string>

class CKTFrameReader;

class CKTNetClient : public CNetTcpC {
public:
    static constexpr DWORD LoginRequest = 0x1001;
    static constexpr DWORD EnquireLinkRequest = 0x1003;
    static constexpr DWORD AfterLoginRequest = 0x1004;
    static constexpr DWORD AfterErrorRequest = 0x1005;
    static constexpr DWORD LayoutReportRequest = 0x1128;

    // Created on first use and never deleted.
    static CKTNetClient* GetInstance();
    // The client if anything has made it, without making it.
    static CKTNetClient* ExistingInstance();

    CKTNetClient() = default;
    ~CKTNetClient() override;

    void OnDisconnect() override;
    int Reconnect() override;
    char* FindFrame() override;
    void ConsumeFrame() override;
    int HandleFrame(char* frame) override;
    int SendKeepAlive() override;

    // Turns automatic reconnection on, connects when not connected and logs in.
    int ConnectAndLogin();
    // When already logged in, only tells the owner window so again.
    int SendLogin();
    int SendLayoutReport(const std::string& first, const std::string& second, DWORD number, const std::string& third,
                         const std::string& fourth);
    // A request without a body (0x1004, 0x1005).
    int SendHeaderOnly(DWORD messageId);

    std::atomic<BYTE> LoggedIn{0};
    // Set by whoever switches the client on, before ConnectAndLogin.
    std::wstring ServerAddress;
    int ServerPort = 0;

protected:
    // The log-in frame carries the password: only the message id and length are logged.
    void LogSent(const char* bytes, int count) override;

private:
    // The header words are in host order; the body is as received.
    void Dispatch(const DWORD* header, const char* frame, int total);
    void OnLoginReply(CKTFrameReader& reader);
    void OnRequestError(CKTFrameReader& reader);
    void OnDatabaseLocation(CKTFrameReader& reader);
    void OnTableDownload(CKTFrameReader& reader);
    void OnSceneQuery(CKTFrameReader& reader);
    void OnReply2008(CKTFrameReader& reader, DWORD headerWord5);
    void OnSensorHandleQuery(CKTFrameReader& reader, int total);
    void OnLearnedCode(CKTFrameReader& reader);
    void OnRs232Learned(CKTFrameReader& reader);
    void OnStatusQuery(CKTFrameReader& reader);
    // 0x2105 and 0x2109: pairs of alarm type and value.
    void OnSensorPairs(CKTFrameReader& reader, bool alarmCondition);
    void OnParamSet(CKTFrameReader& reader);
    void OnPowerConsumption(CKTFrameReader& reader);
    void OnParamQuery(CKTFrameReader& reader);
    void OnVariableValue(CKTFrameReader& reader);
    void OnReply211E(CKTFrameReader& reader);
    void OnVideoWallStatus(CKTFrameReader& reader);
    void OnNoticeRecord(CKTFrameReader& reader, UINT message);
    void OnStatusChangeNotice(CKTFrameReader& reader, const char* frame, int total);
    // 0x1127 and 0x1128: read so that a malformed one is noticed, then dropped.
    void OnDroppedTexts(CKTFrameReader& reader, int textsBefore, int textsAfter);
    int SendFrame(const std::string& frame);

    // The frame that the last FindFrame found.
    int m_frameLength = 0;
    bool m_badHeader = false;
};
