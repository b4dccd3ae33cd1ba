/*
 * Speaks the client side of the framed protocol: it builds requests with CKTFrameWriter and cuts
 * the received bytes into frames. FindFrame looks for a complete frame at the start of
 * ReceiveBuffer, HandleFrame converts its header and hands it to Dispatch, and ConsumeFrame
 * removes it. The three share m_frameLength and m_badHeader, so they must run in that order for
 * each frame. LoggedIn decides whether SendLogin sends a request or merely repeats the
 * announcement.
 */
#include "lumora/dataop/KTNetClient.h"

#include "lumora/dataop/KTFrameReader.h"
#include "lumora/dataop/KTFrameWriter.h"
#include "lumora/dataop/KTMessages.h"
#include "lumora/dataop/KTProjectStore.h"
#include "lumora/dataop/KTProtocolSettings.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/base/ProcessInstance.h"
#include "platform/base/Time.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// How long ConnectAndLogin blocks its caller after the log-in attempt; it does not check for the
// reply.
constexpr DWORD kLoginSettleMs = 1000;
constexpr size_t kLoginTokenLength = 16;
constexpr int kLoginStampLength = 17;

} // namespace

namespace {
// Never released: its receive thread is stopped by the library's unload.
constinit ProcessInstance<CKTNetClient> g_instance;
} // namespace

CKTNetClient* CKTNetClient::GetInstance()
{
    return g_instance.Get([] { return new CKTNetClient(); });
}

CKTNetClient* CKTNetClient::ExistingInstance()
{
    return g_instance.Existing();
}

CKTNetClient::~CKTNetClient()
{
    // The receive thread calls this class's frame handlers: it must end first.
    StopThreads();
}

void CKTNetClient::OnDisconnect()
{
    // Otherwise SendLogin on the next connection would only announce a log-in and send none.
    LoggedIn = 0;
}

int CKTNetClient::Reconnect()
{
    return ConnectAndLogin();
}

int CKTNetClient::ConnectAndLogin()
{
    // Set before the attempt, so it stays on even when Connect fails.
    AutoReconnect = 1;
    if (Running != 1) {
        KTProjectStore::GetInstance();
        if (Connect(WideToUtf8(ServerAddress), ServerPort) == 0)
            return 0;
    }
    SendLogin();
    Sleep(kLoginSettleMs);
    // 1 means connected and a log-in attempted, not accepted: SendLogin's result is ignored.
    return 1;
}

int CKTNetClient::SendLogin()
{
    if (LoggedIn == 1) {
        // Ret 0 is what CKTEncoderTileHook answers with AfterLoginRequest, just as after a fresh
        // log-in.
        PostToOwner(UM_BIN_LOGIN_REPLY, 0, 0);
        return 1;
    }
    const std::string token = GetBinaryLoginToken();
    // The token goes out without a length in front, and PutBytes reads exactly 16 bytes from it.
    if (token.size() != kLoginTokenLength) {
        CAppLogFile::GetInstance()->Print("binary log-in not sent: the installation's log-in token is not %zu bytes",
                                          kLoginTokenLength);
        return 0;
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[32];
    const int stampLength = std::snprintf(stamp, sizeof(stamp), "%04d%02d%02d%02d%02d%02dGMT", int{now.wYear},
                                          int{now.wMonth}, int{now.wDay}, int{now.wHour}, int{now.wMinute},
                                          int{now.wSecond});
    // Fourteen digits and GMT make 17 characters; the stamp too is sent without a length, so any
    // other size is refused.
    if (stampLength != kLoginStampLength)
        return 0;

    const KTProjectStore* store = KTProjectStore::GetInstance();
    std::string user = WideToUtf8(store->GetLoginUser());
    std::string password = WideToUtf8(store->GetLoginPassword());
    // User and password fall back separately: an empty password gets the default word even beside
    // a stored user.
    if (user.empty())
        user = GetBinaryDefaultLoginWord();
    if (password.empty())
        password = GetBinaryDefaultLoginWord();

    CKTFrameWriter writer(LoginRequest);
    writer.PutStr(user);
    writer.PutStr(password);
    writer.PutBytes(stamp, kLoginStampLength);
    writer.PutBytes(token.data(), kLoginTokenLength);
    return SendFrame(writer.Frame());
}

int CKTNetClient::SendLayoutReport(const std::string& first, const std::string& second, DWORD number,
                                   const std::string& third, const std::string& fourth)
{
    CKTFrameWriter writer(LayoutReportRequest);
    writer.PutStr(first);
    writer.PutStr(second);
    writer.PutU32(number);
    writer.PutStr(third);
    writer.PutStr(fourth);
    return SendFrame(writer.Frame());
}

int CKTNetClient::SendHeaderOnly(DWORD messageId)
{
    CKTFrameWriter writer(messageId);
    return SendFrame(writer.Frame());
}

int CKTNetClient::SendKeepAlive()
{
    return SendHeaderOnly(EnquireLinkRequest);
}

int CKTNetClient::SendFrame(const std::string& frame)
{
    if (frame.size() >= static_cast<size_t>(SendCapacity))
        return 0;
    return SendData(frame.data(), static_cast<int>(frame.size()));
}

char* CKTNetClient::FindFrame()
{
    if (ReceiveLength < kKTHeaderSize)
        return nullptr;
    const DWORD total = ReadBigEndian32(ReceiveBuffer.data());
    // The total is still unsigned here, so values from 0x80000000 up fail the upper limit instead
    // of turning negative.
    if (total < static_cast<DWORD>(kKTHeaderSize) || total >= static_cast<DWORD>(ReceiveCapacity)) {
        // Such a frame could never be consumed or never fit the buffer.
        m_badHeader = true;
        // A non-null return lets HandleFrame see m_badHeader and refuse; null stands for a frame
        // that is not complete yet.
        return ReceiveBuffer.data();
    }
    if (static_cast<DWORD>(ReceiveLength) < total)
        return nullptr;
    m_frameLength = static_cast<int>(total);
    SYSTEMTIME now;
    GetLocalTime(&now);
    CAppLogFile::GetInstance()->Print("\n %.4u-%.2u-%.2u %.2u:%.2u:%.2u.%.3u recv len=%d, msgid=%x\n",
                                      unsigned{now.wYear}, unsigned{now.wMonth}, unsigned{now.wDay},
                                      unsigned{now.wHour}, unsigned{now.wMinute}, unsigned{now.wSecond},
                                      unsigned{now.wMilliseconds}, m_frameLength,
                                      ReadBigEndian32(ReceiveBuffer.data() + 4));
    return ReceiveBuffer.data();
}

void CKTNetClient::ConsumeFrame()
{
    if (m_badHeader) {
        m_badHeader = false;
        // Without a valid length the next frame's start is unknown, so all buffered bytes go.
        ReceiveLength = 0;
        return;
    }
    const int length = m_frameLength <= ReceiveLength ? m_frameLength : ReceiveLength;
    // With 100 bytes buffered and a 40-byte frame, the last 60 move to the front; memmove allows
    // the overlap.
    std::memmove(ReceiveBuffer.data(), ReceiveBuffer.data() + length, static_cast<size_t>(ReceiveLength - length));
    ReceiveLength -= length;
    m_frameLength = 0;
}

int CKTNetClient::HandleFrame(char* frame)
{
    if (m_badHeader) {
        CAppLogFile::GetInstance()->Print("binary frame header with total length %u refused; link dropped",
                                          ReadBigEndian32(frame));
        LoggedIn = 0;
        return 0;
    }
    DWORD header[6];
    for (int i = 0; i < 6; ++i) {
        // The words are rewritten in the buffer itself, so a frame must pass here only once, and
        // FindFrame must not read it again before ConsumeFrame.
        header[i] = ReadBigEndian32(frame + 4 * i);
        std::memcpy(frame + 4 * i, &header[i], sizeof(DWORD));
    }
    Dispatch(header, frame, m_frameLength);
    return 1;
}

void CKTNetClient::LogSent(const char*, int count)
{
    // A send may end inside a frame, so not even the id is known here: the length only.
    CAppLogFile::GetInstance()->Print("binary client sent %d bytes", count);
}
