// The shared library runs the start-up when it is loaded and the unload when the
// process ends, in a child process with its own HOME.
#include "TestFolder.h"

#include "platform/base/Folders.h"
#include "lumora/foundation/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(LibraryHooks, LoadStartsTheLibraryAndUnloadEndsIt)
{
    const std::string library = WideToUtf8(GetModuleFileFolder()) + "/libvantry.so";
    if (!std::filesystem::exists(library))
        GTEST_SKIP() << "libvantry.so is not built beside the tests";
    TestFolder folder;
    const auto data = folder.root / "home" / "Documents" / "Corvane";
    std::filesystem::create_directories(data);
    WriteBytes(data / "Corvane.xml", "<Local><IP>10.0.0.3</IP><Log>1</Log></Local>");

    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("HOME", (folder.root / "home").c_str(), 1);
        ::unsetenv("XDG_DOCUMENTS_DIR");
        void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            ::_exit(2);
        // exit, not _exit: the unload hook runs among the exit handlers.
        std::exit(std::filesystem::exists(data / "delayed.ini") ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(data / "log"))
        log += ReadBytes(entry.path());
    EXPECT_NE(log.find("Uninit socket"), std::string::npos);
    EXPECT_NE(log.find("Lumora App exit ..."), std::string::npos);
    EXPECT_NE(ReadBytes(data / "Corvane.xml").find("<AdvCfg DevIp=\"10.0.0.3\">"), std::string::npos);
}

} // namespace
