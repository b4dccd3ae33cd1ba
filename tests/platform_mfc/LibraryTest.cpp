// The application object of a shared library runs its start-up and shut-down
// once each, when the library is loaded and unloaded.
#include "platform/mfc/WinApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

std::string Read(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

TEST(LibraryTest, LoadingAndUnloadingRunInitInstanceAndExitInstanceOnceEach)
{
    const std::string marker = ::testing::TempDir() + "corvane_mfc_marker_" + std::to_string(getpid());
    std::remove(marker.c_str());
    setenv("CORVANE_MFC_MARKER", marker.c_str(), 1);

    void* library = dlopen(CORVANE_MFC_MARKER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_EQ(Read(marker), "init\n");
    EXPECT_NE(AfxGetApp(), nullptr);
    ASSERT_EQ(dlclose(library), 0);
    EXPECT_EQ(Read(marker), "init\nexit\n");
    EXPECT_EQ(AfxGetApp(), nullptr);
    std::remove(marker.c_str());
}

} // namespace
