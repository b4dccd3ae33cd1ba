#pragma once
// A private folder per test with a program folder ("module/", holding the
// installation defaults) and a data folder ("data/"), plus small file helpers.
#include "platform/base/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>

class TestFolder {
public:
    TestFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-settings-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "module");
        std::filesystem::create_directories(root / "data");
        std::filesystem::copy_file(std::filesystem::path(CORVANE_SOURCE_DIR) / "resources" / "Installation.ini",
                                   root / "module" / "Installation.ini");
        SetModuleFolderOverride((root / "module").wstring());
    }
    ~TestFolder()
    {
        SetModuleFolderOverride(L"");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::wstring DataFolder() const { return (root / "data").wstring() + L"/"; }
    std::filesystem::path SettingsPath() const { return root / "data" / "Corvane.xml"; }

    std::filesystem::path root;
};

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every save renames a new file over the old one, so a changed inode means the
// file was written.
inline ino_t InodeOf(const std::filesystem::path& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

// Settings text with LF line ends written as the file's CR LF.
inline std::string Crlf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}
