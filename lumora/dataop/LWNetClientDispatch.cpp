// What the console does with each reply of the control server.
#include "lumora/dataop/LWNetClient.h"

#include "lumora/foundation/AppLogFile.h"

void CLWNetClient::DispatchReply(const std::string& reply)
{
    CAppLogFile::GetInstance()->Print("recv a unknown message: %s", reply.c_str());
}
