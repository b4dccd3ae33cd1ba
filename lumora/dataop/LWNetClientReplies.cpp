// The handlers of the control server's line replies: routing, parameters, online
// states, multiview layouts and the JSON texts that waiting threads read. A reply
// of the wrong shape changes nothing.
#include "lumora/dataop/LWNetClient.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"

#include <memory>
#include <vector>

namespace {

// Takes line replies apart into words, checks their shape and brings the data model up to date,
// then posts a message to the owner window. Shared model data is mostly changed under the lock
// that belongs to it, and that lock is let go before the message is posted. Replies to "param get"
// and "vscene layout getjson" pass only while their awaited flag is set, and taking one clears the
// flag. The two JSON texts are kept in the client itself, where m_jsonLock guards them between the
// receive thread and the readers.
std::vector<std::string> Split(const std::string& text, const char* separator)
{
    std::vector<std::string> pieces;
    SplitText(text, separator, pieces);
    return pieces;
}

std::string WithoutLineEnds(const std::string& text)
{
    std::string kept = text;
    // Line ends are removed, not turned into blanks: "a\r\nb" becomes "ab".
    std::erase_if(kept, [](char c) { return c == '\r' || c == '\n'; });
    return kept;
}

// Blank-separated words after the line ends were taken out.
std::vector<std::string> WordsOf(const std::string& reply)
{
    // A CR LF left on the last word would make the comparisons with "success" fail.
    return Split(WithoutLineEnds(reply), " ");
}

// 1 when the reply answers another client's change, 0 when it answers this client's own.
WPARAM FromOthers(bool own)
{
    return own ? 0 : 1;
}

} // namespace

void CLWNetClient::OnMatrixInformation(const std::string& reply)
{
    const std::vector<std::string> lines = Split(reply, "\r\n");
    if (lines.empty() || lines[0] != "matrix information:")
        return;
    CJsonDataManager* const model = CJsonDataManager::GetInstance();
    {
        // Readers never see the map half rebuilt.
        CriticalSectionLock lock(model->RouteLock);
        model->ClearRoutes();
        if (lines.size() == 1)
            return;
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> words = Split(lines[i], " ");
            // The line gives the encoder first, while SetRoute takes the receiver first: "tx1 rx1"
            // becomes SetRoute("rx1", "tx1"). Lines without exactly two words are skipped.
            if (words.size() == 2)
                model->SetRoute(words[1].c_str(), words[0].c_str());
        }
    }
    // The reply is matched and posted after the block has ended, so RouteLock is not held
    // meanwhile.
    PostToOwner(UM_MATRIX_INFO, FromOthers(MatchPendingCommand(reply)), 0);
}

void CLWNetClient::OnNotifyEndpoint(const std::string& reply)
{
    const std::vector<std::string> words = Split(reply, " ");
    if (words.size() < 4)
        return;
    // "notify endpoint + tx1 tx2" puts both names online; a third word other than "+" puts them
    // offline.
    const bool online = words[2] == "+";
    CJsonDataManager* const model = CJsonDataManager::GetInstance();
    for (size_t i = 3; i < words.size(); ++i) {
        const char* const name = words[i].c_str();
        bool isEncoder = false;
        {
            // Taken anew for each name and released before the post. The record found is used
            // under the lock.
            CriticalSectionLock lock(model->DeviceLock);
            if (const std::shared_ptr<CLMDevice> encoder = model->FindTransmitter(name)) {
                encoder->online = online;
                isEncoder = true;
            } else if (const std::shared_ptr<CLMDeviceRX> receiver = model->FindReceiver(name)) {
                receiver->online = online;
            }
        }
        // A receiver's state is updated silently, and an unknown name changes nothing; the message
        // goes out for encoders alone.
        if (!isEncoder)
            continue;
        // A copy: the model may replace the record before the window reads the name.
        auto copy = std::make_unique<std::string>(words[i]);
        // The name travels as a pointer in wParam and is freed here if the post fails. lParam
        // carries the new state.
        if (PostToOwner(UM_DEVICE_ONLINE_NOTIFY, reinterpret_cast<WPARAM>(copy.get()), online ? 1 : 0) == 1)
            copy.release();
    }
}

void CLWNetClient::OnParamInfo(const std::string& text)
{
    BYTE awaited = 1;
    // Test and clear are one atomic step, so one request lets one reply through and an unrequested
    // reply leaves the parameters as they are.
    if (!ReplyAwaited.compare_exchange_strong(awaited, 0))
        return;
    CJsonDataManager* const model = CJsonDataManager::GetInstance();
    {
        // Held from the clearing to the last SetParam, so that a reader who takes the same lock
        // does not meet a half-filled set.
        CriticalSectionLock lock(model->ParamLock);
        model->ClearParams();
        const std::vector<std::string> lines = Split(text, "\r\n");
        if (lines.empty())
            return;
        for (const std::string& line : lines) {
            const std::vector<std::string> words = Split(line, " ");
            if (words.size() == 2)
                model->SetParam(words[0], words[1]);
        }
    }
    PostToOwner(UM_PARAM_INFO, 0, 0);
}

void CLWNetClient::OnVsceneLayoutJson(const std::string& text)
{
    BYTE awaited = 1;
    if (!LayoutReplyAwaited.compare_exchange_strong(awaited, 0))
        return;
    {
        std::lock_guard<std::mutex> guard(m_jsonLock);
        // The text becomes a single line: "[\r\n{}" is stored as "[ {}". The lock ends with this
        // block, so a thread that reads on the message need not wait for it.
        VsceneLayoutJson = ReplaceAll(text, "\r\n", " ");
    }
    PostToOwner(UM_VSCENE_LAYOUT_JSON_REPLY, 0, 0);
}

// Has no awaited flag: DispatchReply calls it for a wscene2 list once ReplaceWallList has returned
// true.
void CLWNetClient::OnWscene2Json(const std::string& text)
{
    {
        std::lock_guard<std::mutex> guard(m_jsonLock);
        Wscene2Json = ReplaceAll(text, "\r\n", " ");
    }
    PostToOwner(UM_WSCENE2_JSON_REPLY, 0, 0);
}

std::string CLWNetClient::GetVsceneLayoutJson() const
{
    std::lock_guard<std::mutex> guard(m_jsonLock);
    // The copy is made before the guard is released, so the caller's text stays whole when the
    // next reply arrives.
    return VsceneLayoutJson;
}

std::string CLWNetClient::GetWscene2Json() const
{
    std::lock_guard<std::mutex> guard(m_jsonLock);
    return Wscene2Json;
}

void CLWNetClient::ClearVsceneLayoutJson()
{
    std::lock_guard<std::mutex> guard(m_jsonLock);
    // Readers get an empty text from here until the next layout reply is stored.
    VsceneLayoutJson.clear();
}

void CLWNetClient::ClearWscene2Json()
{
    std::lock_guard<std::mutex> guard(m_jsonLock);
    Wscene2Json.clear();
}

// "mscene change <device> <layout> <window> <encoder> ... success": the words of the
// client's own command line followed by the server's verdict.
void CLWNetClient::OnMsceneChange(const std::string& reply)
{
    const std::vector<std::string> words = WordsOf(reply);
    // Five fixed words plus two for each window make the count odd and at least 7. "mscene change
    // rx1 l1 w1 tx1 w2 tx2 success" has 9.
    if (words.size() < 7 || words.size() % 2 == 0 || words[0] != "mscene" || words[1] != "change" ||
        words.back() != "success")
        return;
    CJsonDataManager* const model = CJsonDataManager::GetInstance();
    {
        CriticalSectionLock lock(model->MSceneLock);
        const CJsonDataManager::MScenePtr scene = model->FindMScene(words[2], words[3]);
        // A layout that the model does not know ends the work without a message.
        if (scene == nullptr)
            return;
        // Nine words give (9 - 5) / 2 = 2 pairs, at words 4 and 5 and at words 6 and 7; the
        // verdict at word 8 is left out.
        const size_t pairs = (words.size() - 5) / 2;
        for (size_t pair = 0; pair < pairs; ++pair) {
            const std::string& window = words[4 + 2 * pair];
            const std::string& encoder = words[5 + 2 * pair];
            for (const std::unique_ptr<WindowEntry>& entry : scene->windows) {
                // The first window of that name takes the encoder. A name that is not found is
                // passed over, and the message is still posted.
                if (entry->name == window) {
                    entry->tx = encoder;
                    break;
                }
            }
        }
    }
    PostToOwner(UM_MSCENE_CHANGED, 0, 0);
}

void CLWNetClient::OnMsceneActive(const std::string& reply)
{
    const std::vector<std::string> words = WordsOf(reply);
    // Nothing is stored here; the reply must have exactly two words between "active" and
    // "success".
    if (words.size() == 5 && words[0] == "mscene" && words[1] == "active" && words[4] == "success")
        PostToOwner(UM_MSCENE_ACTIVATED, 0, 0);
}

void CLWNetClient::OnParamSet(const std::string& reply)
{
    const std::vector<std::string> words = WordsOf(reply);
    // For "param set name 5 success" the model gets the value "5" under "name"; a reply without
    // "success" leaves it unchanged.
    if (words.size() != 5 || words[0] != "param" || words[1] != "set" || words[4] != "success")
        return;
    CJsonDataManager::GetInstance()->SetParam(words[2], words[3]);
    PostToOwner(UM_PARAM_SET_REPLY, 0, 0);
}

// "matrix set <encoder> <receiver>[,] <receiver>[,] ...".
void CLWNetClient::OnMatrixSet(const std::string& reply)
{
    std::string text = reply;
    // The blank separates the receivers and the comma is merely dropped: "matrix set tx1 rx1, rx2"
    // routes tx1 to rx1 and to rx2.
    std::erase(text, ',');
    const std::vector<std::string> words = Split(text, " ");
    if (words.size() < 4 || words[0] != "matrix" || words[1] != "set")
        return;
    CJsonDataManager* const model = CJsonDataManager::GetInstance();
    {
        CriticalSectionLock lock(model->RouteLock);
        for (size_t i = 3; i < words.size(); ++i)
            model->SetRoute(words[i].c_str(), words[2].c_str());
    }
    // The match gets the reply as it came, commas included, not the stripped copy.
    PostToOwner(UM_MATRIX_SET_REPLY, FromOthers(MatchPendingCommand(reply)), 0);
}
