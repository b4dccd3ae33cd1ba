// Feeds arbitrary bytes to the settings document as its Corvane.xml: loading,
// reading the copies and the writers that walk the tree must neither crash nor
// hang, whatever the file holds.
#include "lumora/foundation/SettingsDocument.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// One folder for the whole run, gone when the run ends.
struct RunFolder {
    std::string path = "/tmp/";
    bool made = false;
    RunFolder()
    {
        char pattern[] = "/tmp/corvane-fuzz-settings-XXXXXX";
        made = ::mkdtemp(pattern) != nullptr;
        if (made)
            path = std::string(pattern) + "/";
    }
    ~RunFolder()
    {
        if (made)
            std::filesystem::remove_all(path);
    }
};

const std::string& Folder()
{
    static const RunFolder folder;
    return folder.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Folder() + "Corvane.xml";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CSettingsDocument document;
    std::fflush(stdout);
    document.Load(std::wstring(Folder().begin(), Folder().end()));
    document.GetValues();
    document.SetPreset(L"P||g||1", L"v");
    document.SwapPresets(L"P", 1, L"P", 2, L"g");
    document.SaveCustomLayout("g||d||n", "w:e:0_0_1_1:fit", true);
    CustomLayoutItem item;
    document.GetCustomLayout("g||d||n", item);
    document.DeleteCustomLayout("g||d||n");
    document.AddTXGroup(L"G");
    document.RemoveTXGroup(L"G");
    document.ReadAll();
    return 0;
}
