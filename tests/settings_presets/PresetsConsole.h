#pragma once
// The console connected to the test control server, its start-up chain ended.
#include "StartupFixture.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"

#include <filesystem>
#include <fstream>
#include <sstream>

class PresetsConsole : public StartupFixture {
protected:
    void StartConsole(const char* address)
    {
        WriteSettings(address, zone.zoneId, zone.password);
        Start(address);
        InitLumora(0, 0, 1920, 1080, true, host);
        ASSERT_NE(Lumora(), nullptr);
        ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->ZoneReplyHandled == 1; },
                              10000));
    }
    // The lines the peer received from index `from` up to a marker line sent now.
    // Pumping: the replies' handlers (a wall list closes the wall windows first)
    // need the UI thread before the client writes on.
    std::vector<std::string> LinesUntilMarker(size_t from, const std::string& marker)
    {
        CLWNetClient::GetInstance()->SendCommand(marker.c_str());
        EXPECT_TRUE(PumpUntil([&] { return peer->Text().WaitForLine(marker, 0); }, 10000));
        std::vector<std::string> lines;
        const auto received = peer->Text().Lines();
        for (size_t i = from; i < received.size() && received[i].text != marker; ++i)
            lines.push_back(received[i].text);
        return lines;
    }
    static std::string LogText()
    {
        std::ifstream log(std::filesystem::path(CAppLogFile::GetInstance()->GetPath()));
        std::ostringstream text;
        text << log.rdbuf();
        return text.str();
    }
};
