#pragma once
// The typed copies of the settings file's values: the top-level keys and those of
// the current `AdvCfg`. The document hands them out as one consistent copy.
#include <string>

struct SettingsValues {
    std::wstring IP = L"169.254.1.1";
    std::wstring ReserveIP1;
    std::wstring ReserveIP2;
    std::wstring ReserveIP3;
    std::wstring EnvIP;
    int Language = 1;
    int AutoSwitch = 0;
    int Enviro = 1;
    int preset = 1;
    int screenall = 1;
    int switchall = 1;
    int TimeOut = 3000;
    std::wstring ZoneID;
    // The clear zone password; it lives only in memory and is never logged.
    std::wstring ZonePwd;
    int sync = 1;
    int Log = 0;
    std::wstring TX;
    std::wstring Group;
    std::wstring TXUNGroup;
};
