// What the console does with each reply of the control server: the data model takes
// what the reply carries and the main window hears of it by a message.
#include "lumora/dataop/LWNetClient.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/ReplyParsers.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"

#include <functional>
#include <memory>

namespace {

// Routes one server reply to its handler by the heading it starts with, stores its content in
// CJsonDataManager and posts a message to the owner window. List replies hand their JSON to a
// model setter; replies about single windows are parsed into heap records whose ownership travels
// with the message. Echoes of this client's own window commands are swallowed on the way. Wall
// lists need a strict order: close the wall windows, check for a stop, replace the list, then
// announce it.
constexpr char kDeviceHeading[] = "device json string";

// The JSON of a list reply runs from its first "[" to the end; null without one.
// Read in place: a large zone's replies run to megabytes.
const char* FindJson(const std::string& reply)
{
    // The pointer returned leads into the reply's own buffer, so it is good only while that string
    // lives unchanged. For "zone json string:[{}]" it points at "[{}]".
    const size_t start = reply.find('[');
    return start == std::string::npos ? nullptr : reply.c_str() + start;
}

bool StartsWith(const std::string& text, const char* heading)
{
    // Searching backwards from position 0 can match at the start alone, so a long reply is not
    // scanned. It also keeps "mscene json string" from passing for "scene json string".
    return text.rfind(heading, 0) == 0;
}

// The record passes to the owner window; when the post fails it is freed here.
template <typename Record>
void PostRecord(CNetTcpC& client, UINT message, WPARAM wParam, std::unique_ptr<Record> record)
{
    // Ownership is given up after the post has succeeded. The window may have freed the record by
    // then, which does no harm: release() does not touch the object.
    if (client.PostToOwner(message, wParam, reinterpret_cast<LPARAM>(record.get())) == 1)
        record.release();
}

} // namespace

// Looks for the device heading first, then walks the route table, and runs at most one handler for
// a reply. A reply that fits nothing is logged and changes nothing.
void CLWNetClient::DispatchReply(const std::string& reply)
{
    struct Route {
        const char* heading;
        const char* logLine;
        // The reply itself follows the log line.
        bool logsReply;
        // Takes the client as an argument and captures nothing, so the static table, built on the
        // first call, can serve whichever instance dispatches.
        std::function<void(CLWNetClient&, const std::string&)> act;
    };
    // Tried in this order; the first heading that starts the reply decides.
    static const Route kRoutes[] = {
        {"scene json string", "recv scene json string!", false,
         [](CLWNetClient& c, const std::string& r) {
             // No heading in this table is the beginning of another. A new one that extends an
             // existing heading must stand before it, or the shorter one would take its replies.
             c.OnJsonList(r, &CJsonDataManager::SetSceneJson, UM_SCENE_JSON_READY);
         }},
        {"mscene json string:\r\n", "recv mscene json string!", false,
         [](CLWNetClient& c, const std::string& r) {
             c.OnJsonList(r, &CJsonDataManager::SetMSceneJson, UM_MSCENE_JSON_READY);
         }},
        {"vscene json string:\r\n", "recv vscene json string!", false,
         [](CLWNetClient& c, const std::string& r) {
             // A false result means that the client is stopping and the old list is still in
             // place, so no new list may be announced.
             if (c.ReplaceWallList(r, &CJsonDataManager::SetVSceneJson))
                 c.PostToOwner(UM_VSCENE_JSON_READY, 0, 0);
         }},
        {"wscene2 json string:\r\n", "recv wscene2 json string!", false,
         [](CLWNetClient& c, const std::string& r) {
             if (!c.ReplaceWallList(r, &CJsonDataManager::SetFSceneJson))
                 return;
             // The offset is the heading's length without the terminating zero: 23 - 1 = 22
             // characters, CR LF included. OnWscene2Json posts its own message, so
             // UM_WSCENE2_JSON_REPLY is posted before UM_WSCENE2_JSON_READY.
             c.OnWscene2Json(r.substr(sizeof("wscene2 json string:\r\n") - 1));
             c.PostToOwner(UM_WSCENE2_JSON_READY, 0, 0);
         }},
        {"zone json string", "recv zone json string!", false,
         [](CLWNetClient& c, const std::string& r) { c.OnZoneList(r); }},
        {"mscene change", "recv mscene change!", false,
         [](CLWNetClient& c, const std::string& r) { c.OnMsceneChange(r); }},
        {"param set", "recv param set!", false, [](CLWNetClient& c, const std::string& r) { c.OnParamSet(r); }},
        {"devices json info:\r\n", "recv devices json info!", false,
         [](CLWNetClient& c, const std::string& r) {
             const std::string json = r.substr(sizeof("devices json info:\r\n") - 1);
             // What SetDeviceAddressJson returns is put on the heap, because the window handles
             // the message after this call has ended.
             PostRecord(c, UM_DEVICE_DETAIL_REPLY, 0,
                        std::make_unique<std::vector<std::string>>(
                            CJsonDataManager::GetInstance()->SetDeviceAddressJson(json.c_str())));
         }},
        {"matrix set", "recv matrix set!", false, [](CLWNetClient& c, const std::string& r) { c.OnMatrixSet(r); }},
        {"matrix information", "recv matrix information!", false,
         [](CLWNetClient& c, const std::string& r) { c.OnMatrixInformation(r); }},
        {"param info:\r\n", "recv param info!", false,
         [](CLWNetClient& c, const std::string& r) { c.OnParamInfo(r.substr(sizeof("param info:\r\n") - 1)); }},
        {"vscene screen changetx", "recv vscene screen changetx!", false,
         [](CLWNetClient& c, const std::string& r) {
             // The changetx builders register no pending command, so there is no echo to look for,
             // and the owner window gets the reply whoever caused it.
             c.OnVsceneReply(r, VsceneReplyKind::ScreenChangeTx, Echo::None);
         }},
        {"vscene window changetx", "recv vscene window changetx!", false,
         [](CLWNetClient& c, const std::string& r) {
             c.OnVsceneReply(r, VsceneReplyKind::WindowChangeTx, Echo::None);
         }},
        {"vscene window open", "recv vscene window open!", false,
         [](CLWNetClient& c, const std::string& r) {
             // Echo::Pending has the reply compared with the commands that VsceneWindowOpen and
             // its sister builders registered.
             c.OnVsceneReply(r, VsceneReplyKind::WindowOpen, Echo::Pending);
         }},
        {"vscene window close", "recv vscene window close!", false,
         [](CLWNetClient& c, const std::string& r) {
             c.OnVsceneReply(r, VsceneReplyKind::WindowClose, Echo::Pending);
         }},
        {"vscene window adjust", "recv vscene window adjust!", false,
         [](CLWNetClient& c, const std::string& r) {
             c.OnVsceneReply(r, VsceneReplyKind::WindowAdjust, Echo::Pending);
         }},
        {"vscene window move", "recv vscene window move!", false,
         [](CLWNetClient& c, const std::string& r) {
             c.OnVsceneReply(r, VsceneReplyKind::WindowMove, Echo::Pending);
         }},
        {"vscene layout json string:\r\n", "recv vscene layout json string!", false,
         [](CLWNetClient& c, const std::string& r) {
             c.OnVsceneLayoutJson(r.substr(sizeof("vscene layout json string:\r\n") - 1));
         }},
        {"mscene active", "recv mscene active!", false,
         [](CLWNetClient& c, const std::string& r) { c.OnMsceneActive(r); }},
        {"wscene2 window open", "recv wscene2 window open!", false,
         [](CLWNetClient& c, const std::string& r) {
             c.OnWsceneReply(r, WsceneReplyKind::WindowOpen, Echo::Pending);
         }},
        {"wscene2 window close", "recv wscene2 window close!", false,
         [](CLWNetClient& c, const std::string& r) {
             c.OnWsceneReply(r, WsceneReplyKind::WindowClose, Echo::Pending);
         }},
        {"wscene2 window adjust", "recv wscene2 window adjust!", false,
         [](CLWNetClient& c, const std::string& r) {
             c.OnWsceneReply(r, WsceneReplyKind::WindowAdjust, Echo::Pending);
         }},
        {"wscene2 window move", "recv wscene2 window move!", false,
         [](CLWNetClient& c, const std::string& r) {
             c.OnWsceneReply(r, WsceneReplyKind::WindowMove, Echo::Pending);
         }},
        {"notify endpoint", "recv notify endpoint:", true,
         [](CLWNetClient& c, const std::string& r) { c.OnNotifyEndpoint(r); }},
    };

    CAppLogFile* const log = CAppLogFile::GetInstance();
    // The device list alone is recognised anywhere in the reply.
    if (reply.find(kDeviceHeading) != std::string::npos) {
        log->Print("recv device json string!");
        OnDeviceList(reply);
        return;
    }
    for (const Route& route : kRoutes) {
        if (StartsWith(reply, route.heading)) {
            // The reply is passed as an argument and not as the format, so a percent sign in it is
            // printed as it is.
            log->Print("%s%s", route.logLine, route.logsReply ? reply.c_str() : "");
            route.act(*this, reply);
            return;
        }
    }
    log->Print("recv a unknown message: %s", reply.c_str());
}

void CLWNetClient::OnDeviceList(const std::string& reply)
{
    // Cuts off what precedes the heading, so that FindJson cannot stop at an earlier "[". The
    // heading must be present, as DispatchReply has checked: substr would throw on npos.
    OnJsonList(reply.substr(reply.find(kDeviceHeading)), &CJsonDataManager::SetDeviceJson, UM_DEVICE_JSON_READY);
}

// Calls the model setter that the route names, then posts the message that belongs to it. The
// message goes out even when the reply holds no "["; the setter is then not called and the model
// keeps its list.
void CLWNetClient::OnJsonList(const std::string& reply, StoreJson store, UINT ready)
{
    if (const char* json = FindJson(reply))
        (CJsonDataManager::GetInstance()->*store)(json);
    PostToOwner(ready, 0, 0);
}

void CLWNetClient::OnZoneList(const std::string& reply)
{
    if (const char* json = FindJson(reply)) {
        // The setter also needs the zone chosen in the settings, which is why this list does not
        // go through OnJsonList. The id is turned from wide text into UTF-8 first.
        const std::string zoneId = WideToUtf8(CSettingsDocument::GetInstance()->GetValues().ZoneID);
        CJsonDataManager::GetInstance()->SetZoneJson(json, zoneId);
    }
    PostToOwner(UM_ZONE_JSON_READY, 0, 0);
}

bool CLWNetClient::ReplaceWallList(const std::string& reply, StoreJson store)
{
    const char* json = FindJson(reply);
    // Without a list nothing is closed or replaced, yet the result is true and the callers go on
    // to post their messages.
    if (json == nullptr)
        return true;
    // The wall windows show the old list's layouts; they must be gone before it is.
    SendToOwner(UM_CLOSE_ALL_WALL_WINDOWS, 0, 0);
    // Tested after the send, since the stop may have been asked for while the windows were being
    // closed.
    if (IsStopping()) {
        CAppLogFile::GetInstance()->Print("wall list dropped, the client is stopping");
        return false;
    }
    (CJsonDataManager::GetInstance()->*store)(json);
    // Posted ahead of the callers' own ready message, so the request for parameters is queued
    // first.
    PostToOwner(UM_REQUEST_PARAMS, 0, 0);
    return true;
}

void CLWNetClient::OnVsceneReply(const std::string& reply, VsceneReplyKind kind, Echo echo)
{
    // The wall pane already shows the change that this client asked for itself.
    if (echo == Echo::Pending && MatchPendingCommand(reply))
        return;
    auto record = std::make_unique<VsceneWindowReply>();
    // A reply that the parser refuses posts nothing, and the record is freed on return. The kind
    // goes into wParam so that one message can serve the different window events.
    if (ParseVsceneReply(reply.c_str(), kind, record.get()))
        PostRecord(*this, UM_VSCENE_EVENT, static_cast<WPARAM>(kind), std::move(record));
}

void CLWNetClient::OnWsceneReply(const std::string& reply, WsceneReplyKind kind, Echo echo)
{
    // The same echo rule as in OnVsceneReply: a match ends the work before a record is made.
    if (echo == Echo::Pending && MatchPendingCommand(reply))
        return;
    auto record = std::make_unique<WsceneWindowReply>();
    if (ParseWsceneReply(reply.c_str(), kind, record.get()))
        PostRecord(*this, UM_WSCENE2_EVENT, static_cast<WPARAM>(kind), std::move(record));
}
