// Crash dumps, written by a forked child that really crashes.
#include "TestFolder.h"

#include "lumora/foundation/CrashHandler.h"
#include "lumora/foundation/SE_Exception.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `crash` in a child with the hooks installed and returns the signal that
// ended the child (0 when it was not a signal).
template <typename Crash>
int CrashInChild(const std::wstring& dumpFolder, bool onTranslatorThread, Crash crash)
{
    // The hooks are installed in the child alone, so the test process keeps its own signal
    // handling.
    const pid_t child = ::fork();
    if (child == 0) {
        SetCrashDumpFolder(dumpFolder);
        InstallUnhandledExceptionFilter();
        if (onTranslatorThread)
            InstallSeTranslator();
        // If the crash function returns after all, _exit ends the child at once with status 0,
        // without running the rest of the tests in it, and the caller gets 0 instead of a signal.
        crash();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Waiting for the child also means that its dump is finished before a test reads it.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// A page that may not be touched: writing to it faults for real, without the
// undefined behaviour that the sanitizers would stop first.
char* const g_guardPage =
    static_cast<char*>(::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));

// The volatile access keeps the compiler from dropping a write whose result nobody reads.
void GuardPageWrite()
{
    *static_cast<volatile char*>(g_guardPage) = 1;
}

class CrashHandlerTest : public ::testing::Test {
protected:
    std::wstring Folder() const { return folder.root.wstring() + L"/"; }
    std::string Dump() const { return ReadBytes(folder.root / "LumoraError.dmp"); }

    TestFolder folder;
};

TEST_F(CrashHandlerTest, WithoutPointersTheDumpIsTheFixedText)
{
    // Nothing crashes here, so the dump is written from the test process itself.
    SetCrashDumpFolder(Folder());
    EXPECT_EQ(WriteMiniDump(nullptr), 0);
    EXPECT_EQ(Dump(), "_EXCEPTION_POINTERS is null");
}

TEST_F(CrashHandlerTest, ASegmentationFaultLeavesADumpAndEndsWithTheSignal)
{
    EXPECT_EQ(CrashInChild(Folder(), false, GuardPageWrite), SIGSEGV);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("signal: 11 (SIGSEGV)\n"), std::string::npos);
    char address[64];
    // A forked child has the same mappings, so the parent's address of the page is the one that
    // faults. It is padded to 16 hex digits.
    std::snprintf(address, sizeof(address), "address: 0x%016llx\n",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(g_guardPage)));
    EXPECT_NE(dump.find(address), std::string::npos);
    EXPECT_NE(dump.find("\nregisters:\n"), std::string::npos);
    const size_t backtrace = dump.find("\nbacktrace:\n");
    const size_t map = dump.find("\nmemory map:\n");
    ASSERT_NE(backtrace, std::string::npos);
    ASSERT_NE(map, std::string::npos);
    // The heading "backtrace:" with its line breaks takes 12 characters, so more than 40 means
    // that some frames follow it.
    EXPECT_GT(map - backtrace, 40u);
    // The search starts at the memory map, so the program's name in the backtrace wouldn't be
    // enough.
    EXPECT_NE(dump.find("foundation_settings_tests", map), std::string::npos);
}

TEST_F(CrashHandlerTest, ASecondCrashReplacesTheFirstDump)
{
    ASSERT_EQ(CrashInChild(Folder(), false, GuardPageWrite), SIGSEGV);
    // A different signal from the first run, so that the two dumps can be told apart; this child
    // also has the translator installed.
    EXPECT_EQ(CrashInChild(Folder(), true, [] { std::abort(); }), SIGABRT);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("(SIGABRT)"), std::string::npos);
    EXPECT_EQ(dump.find("SIGSEGV"), std::string::npos);
    // rfind with position 0 can match at the very start alone, so this checks how the file begins.
    EXPECT_EQ(dump.rfind("LumoraError dump\n", 0), 0u);
}

TEST_F(CrashHandlerTest, TheExceptionObjectCopiesTheSignalDetails)
{
    siginfo_t record{};
    record.si_signo = SIGFPE;
    record.si_code = FPE_INTDIV;
    ucontext_t context{};
    context.uc_flags = 7;
    const CSE_Exception exception(SIGFPE, ExceptionPointers{SIGFPE, &record, &context});
    // Changing the source after construction shows that the exception holds its own copy:
    // GetRecord must still give FPE_INTDIV.
    record.si_code = 0;
    EXPECT_EQ(exception.GetCode(), static_cast<uint32_t>(SIGFPE));
    EXPECT_EQ(exception.GetRecord().si_code, FPE_INTDIV);
    EXPECT_EQ(exception.GetContext().uc_flags, 7u);
}

} // namespace
