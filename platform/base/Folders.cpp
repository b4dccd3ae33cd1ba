/*
 * Finds the Documents folder from the environment and the program's folder from the /proc/self/exe
 * link, both as wide strings. A folder set through SetModuleFolderOverride takes precedence over
 * the link, and a mutex guards it.
 */
#include "platform/base/Folders.h"

#include "platform/base/CodePage.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

std::mutex g_overrideMutex;
std::wstring g_moduleFolderOverride;

std::wstring WithoutTrailingSlash(std::wstring path)
{
    // The size test keeps the root "/" whole, while "/a//" becomes "/a".
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    return path;
}

} // namespace

std::wstring GetDocumentsFolder()
{
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg != nullptr && *xdg != '\0')
        return WithoutTrailingSlash(Utf8BytesToWide(xdg));
    const char* home = std::getenv("HOME");
    return WithoutTrailingSlash(Utf8BytesToWide(home != nullptr ? home : "/tmp")) + L"/Documents";
}

std::wstring GetModuleFileFolder()
{
    {
        std::lock_guard<std::mutex> lock(g_overrideMutex);
        // An empty override counts as none, so setting an empty folder brings the executable's own
        // folder back.
        if (!g_moduleFolderOverride.empty())
            return g_moduleFolderOverride;
    }
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return L".";
    return Utf8BytesToWide(exe.parent_path().string());
}

void SetModuleFolderOverride(const std::wstring& folder)
{
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    g_moduleFolderOverride = WithoutTrailingSlash(folder);
}
