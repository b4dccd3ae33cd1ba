// The command lines that the console sends to the control server. The words of the
// window commands come in the order in which the server echoes them.
#include "lumora/dataop/LWNetClient.h"

#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/TextHelpers.h"

namespace {

// Turns calls of the console into protocol lines and hands them to QueueCommand, which adds the
// line end. Each builder also settles how the reply will be treated: Echo::Pending has the line
// remembered so that its echo can be recognised later, and an Answer value marks a reply as
// awaited. The server's verdict is not returned here; it arrives on the receive thread and goes
// through DispatchReply. Null arguments become empty texts before they reach a string
// concatenation or a %s, neither of which may be given null.
const char* Text(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

void CLWNetClient::Wscene2GetJson(const char*)
{
    // The reply, "wscene2 json string:", is taken whenever it comes, so no Answer mark is passed,
    // unlike for the layout JSON.
    QueueCommand("wscene2 getjson");
}

void CLWNetClient::MatrixGet(const char* text)
{
    // The trim covers the argument alone: a text of blanks still leaves the blank after "get".
    if (text == nullptr)
        QueueCommand("matrix get");
    else
        QueueCommand("matrix get " + TrimText(std::string(text)));
}

int CLWNetClient::MatrixSet(const char* text)
{
    // Pending, because OnMatrixSet asks MatchPendingCommand whether the reply is this client's own
    // before it tells the owner window.
    return QueueCommand(std::string("matrix set ") + Text(text), Echo::Pending);
}

int CLWNetClient::MsceneChange(const char* text)
{
    return QueueCommand(std::string("mscene change ") + Text(text), Echo::Pending);
}

void CLWNetClient::VsceneWindowChangeTx(const char* text)
{
    // Not remembered as pending, and DispatchReply passes Echo::None for the reply: the owner
    // window hears of this change even when this client asked for it.
    QueueCommand(std::string("vscene window changetx ") + Text(text));
}

void CLWNetClient::VsceneScreenChangeTx(const char* wall, const char* layout, const char* screen, const char* source)
{
    QueueCommand("vscene screen changetx " +
                 FormatText("%s %s %s %s", Text(wall), Text(layout), Text(screen), Text(source)));
}

int CLWNetClient::VsceneWindowOpen(const char* wall, const char* layout, const char* screen, const char* window, int x,
                                   int y, int width, int height, const char* source)
{
    // Wall w1, layout l1, screen s1, window a, a 960 by 540 area at 0,0 and source tx1 give
    // "vscene window open w1 l1 s1 a 0 0 960 540 tx1". Nothing quotes the texts, so a blank inside
    // one shifts the words behind it.
    return QueueCommand("vscene window open " + FormatText("%s %s %s %s %d %d %d %d %s", Text(wall), Text(layout),
                                                           Text(screen), Text(window), x, y, width, height,
                                                           Text(source)),
                        Echo::Pending);
}

void CLWNetClient::VsceneWindowClose(const char* wall, const char* layout, const char* screen, const char* window)
{
    // The result is dropped here, so the caller does not learn that a line was refused.
    QueueCommand("vscene window close " +
                     FormatText("%s %s %s %s", Text(wall), Text(layout), Text(screen), Text(window)),
                 Echo::Pending);
}

int CLWNetClient::VsceneWindowAdjust(const char* wall, const char* layout, const char* screen, const char* window,
                                     int x, int y, int width, int height)
{
    return QueueCommand("vscene window adjust " + FormatText("%s %s %s %s %d %d %d %d", Text(wall), Text(layout),
                                                             Text(screen), Text(window), x, y, width, height),
                        Echo::Pending);
}

void CLWNetClient::VsceneWindowMove(const char* wall, const char* layout, const char* screen, const char* window,
                                    const char*)
{
    QueueCommand("vscene window move " +
                     FormatText("%s %s %s %s %s", Text(wall), Text(layout), Text(screen), Text(window), "top"),
                 Echo::Pending);
}

void CLWNetClient::VsceneLayoutGetJson(const char* first, const char* second)
{
    // Without this mark OnVsceneLayoutJson would drop the reply.
    QueueCommand(std::string("vscene layout getjson ") + Text(first) + " " + Text(second), Echo::None,
                 Answer::LayoutJson);
}

int CLWNetClient::MviewSet(const char* device, const char*, const char* windows)
{
    return QueueCommand(std::string("mview set ") + Text(device) + " " + "overlay" + " " + Text(windows));
}

void CLWNetClient::VsceneActive(const char* wall, const char* layout)
{
    QueueCommand(std::string("vscene active ") + Text(wall) + " " + Text(layout));
}

int CLWNetClient::ParamSet(const char* text)
{
    // The model is left alone until OnParamSet sees the server repeat the line with "success".
    return QueueCommand(std::string("param set ") + Text(text));
}

void CLWNetClient::MsceneActive(const char* text)
{
    QueueCommand(std::string("mscene active ") + Text(text));
}

void CLWNetClient::ParamGet(const char* text)
{
    QueueCommand(std::string("param get ") + Text(text), Echo::None, Answer::ParamInfo);
}

int CLWNetClient::SendCommand(const char* line)
{
    // Passes no Echo and no Answer. When the reply to a window command or a "get" matters, use
    // that command's own builder.
    return QueueCommand(Text(line));
}

void CLWNetClient::Wscene2Active(const char* text)
{
    QueueCommand(std::string("wscene2 active ") + Text(text));
}

int CLWNetClient::Wscene2WindowOpen(const char* wall, const char* window, int x, int y, int width, int height,
                                    const char* source)
{
    // The wscene2 form names a window by wall and window alone, without the layout and screen of
    // the vscene form.
    return QueueCommand("wscene2 window open " + FormatText("%s %s %d %d %d %d %s", Text(wall), Text(window), x, y,
                                                            width, height, Text(source)),
                        Echo::Pending);
}

void CLWNetClient::Wscene2WindowClose(const char* wall, const char* window)
{
    QueueCommand("wscene2 window close " + FormatText("%s %s", Text(wall), Text(window)), Echo::Pending);
}

void CLWNetClient::Wscene2WindowAdjust(const char* wall, const char* window, int x, int y, int width, int height)
{
    QueueCommand("wscene2 window adjust " +
                     FormatText("%s %s %d %d %d %d", Text(wall), Text(window), x, y, width, height),
                 Echo::Pending);
}

void CLWNetClient::Wscene2WindowMove(const char* wall, const char* window, const char*)
{
    QueueCommand("wscene2 window move " + FormatText("%s %s %s", Text(wall), Text(window), "top"), Echo::Pending);
}
