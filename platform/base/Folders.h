#pragma once
// The folders the system is given: the user's Documents folder and the folder of
// the running program. Paths use "/" and carry no trailing separator.
#include <string>

// $XDG_DOCUMENTS_DIR, else $HOME/Documents.
std::wstring GetDocumentsFolder();
// The folder of the running executable (/proc/self/exe), not of any library,
// unless a test has set another one.
std::wstring GetModuleFileFolder();
// Tests point the module folder at a folder that holds Skin/ and Language/.
void SetModuleFolderOverride(const std::wstring& folder);
