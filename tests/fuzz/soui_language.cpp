// Feeds arbitrary bytes to the kit's translator as a language document: reading it
// and looking texts up may neither crash nor hang.
#include "platform/soui/STranslatorMgr.h"
#include "platform/soui/SXmlDoc.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SOUI::SXmlDoc document;
    if (!document.load_buffer(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    SOUI::STranslatorMgr manager;
    auto language = manager.CreateTranslator();
    if (!language->Load(document.child(L"language")))
        return 0;
    manager.InstallTranslator(language);
    manager.tr(L"login", L"");
    manager.tr(L"exit the current zone", L"user");
    manager.tr(L"", L"messagebox");
    return 0;
}
