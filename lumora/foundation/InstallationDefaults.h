#pragma once
// Values that belong to an installation rather than to the code: they are read
// from Installation.ini beside the program, so a site can change them without a
// new build.
#include <string>

// The settings password of a freshly written settings file; empty when the
// installation file does not give one.
std::wstring GetDefaultSettingsPassword();
