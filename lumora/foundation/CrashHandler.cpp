/*
 * Catches fatal signals and writes a text dump with the signal, registers, backtrace and memory
 * map before letting the process die from that same signal. OnCrashSignal is the entry point: it
 * lets one thread do the dump, then goes through SeTranslator for the registered thread or
 * UnhandledExceptionHandler for the others, both of which end in WriteMiniDump. The dump folder
 * and the handlers have to be set up beforehand, because the handler works from global buffers and
 * writes directly to a file descriptor.
 */
#include "lumora/foundation/CrashHandler.h"

#include "lumora/foundation/FdWrite.h"
#include "lumora/foundation/TextHelpers.h"

#include <atomic>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr char kDumpFileName[] = "LumoraError.dmp";
constexpr char kNoPointers[] = "_EXCEPTION_POINTERS is null";
constexpr size_t kAlternateStackBytes = 64 * 1024;
constexpr int kBacktraceFrames = 64;

// Filled before any crash can need it; read by the signal handler, which may
// neither allocate nor convert.
char g_dumpPath[4096] = "LumoraError.dmp";
// The thread that last called InstallSeTranslator; 0 until then, which matches no thread.
std::atomic<pid_t> g_translatorThread{0};
// The first thread to crash claims this by replacing 0 with its id, and it is not given back.
std::atomic<pid_t> g_dumpingThread{0};
// Gives the handler room to run when the thread's own stack has overflowed.
alignas(16) char g_alternateStack[kAlternateStackBytes];

pid_t CurrentThreadId()
{
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

void Put(int fd, const char* text)
{
    WriteAll(fd, text, std::strlen(text));
}

// Digits come out lowest first and are then reversed. 255 in base 16 with at least 4 digits is
// collected as f, f, 0, 0 and written as 0x00ff. The do loop makes zero print one digit.
void PutNumber(int fd, unsigned long long value, unsigned base, int minimumDigits)
{
    char digits[32];
    int count = 0;
    do {
        const unsigned digit = static_cast<unsigned>(value % base);
        digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value != 0 && count < 30);
    while (count < minimumDigits && count < 30)
        digits[count++] = '0';
    char text[34];
    int at = 0;
    if (base == 16) {
        text[at++] = '0';
        text[at++] = 'x';
    }
    while (count > 0)
        text[at++] = digits[--count];
    text[at] = '\0';
    Put(fd, text);
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void PutRegisters(int fd, const ucontext_t* context)
{
#if defined(__x86_64__)
    static constexpr struct {
        const char* name;
        int index;
    } kRegisters[] = {{"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP}, {"rax", REG_RAX}, {"rbx", REG_RBX},
                      {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI}, {"rdi", REG_RDI}, {"r8", REG_R8},
                      {"r9", REG_R9},   {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13},
                      {"r14", REG_R14}, {"r15", REG_R15}, {"eflags", REG_EFL}};
    for (const auto& reg : kRegisters) {
        Put(fd, reg.name);
        Put(fd, " ");
        PutNumber(fd, static_cast<unsigned long long>(context->uc_mcontext.gregs[reg.index]), 16, 16);
        Put(fd, "\n");
    }
#elif defined(__aarch64__)
    for (int i = 0; i < 31; ++i) {
        Put(fd, "x");
        PutNumber(fd, static_cast<unsigned long long>(i), 10, 1);
        Put(fd, " ");
        PutNumber(fd, context->uc_mcontext.regs[i], 16, 16);
        Put(fd, "\n");
    }
    Put(fd, "sp ");
    PutNumber(fd, context->uc_mcontext.sp, 16, 16);
    Put(fd, "\npc ");
    PutNumber(fd, context->uc_mcontext.pc, 16, 16);
    Put(fd, "\n");
#else
    (void)context;
    Put(fd, "(not recorded on this processor)\n");
#endif
}

// The map shows where each module was loaded, which is needed to relate the raw backtrace
// addresses to code. A failed open leaves the section empty.
void CopyMemoryMap(int fd)
{
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    char chunk[4096];
    for (ssize_t got = ::read(maps, chunk, sizeof(chunk)); got > 0; got = ::read(maps, chunk, sizeof(chunk)))
        WriteAll(fd, chunk, static_cast<size_t>(got));
    ::close(maps);
}

void WriteDump(int fd, const ExceptionPointers& pointers)
{
    Put(fd, "LumoraError dump\nsignal: ");
    PutNumber(fd, static_cast<unsigned>(pointers.Signal), 10, 1);
    Put(fd, " (");
    Put(fd, SignalName(pointers.Signal));
    Put(fd, ")\n");
    if (pointers.ExceptionRecord != nullptr) {
        Put(fd, "code: ");
        // Printed as unsigned: the negative code -6, which Linux gives for a signal raised by the
        // process itself, appears as 4294967290.
        PutNumber(fd, static_cast<unsigned>(pointers.ExceptionRecord->si_code), 10, 1);
        Put(fd, "\naddress: ");
        PutNumber(fd, reinterpret_cast<uintptr_t>(pointers.ExceptionRecord->si_addr), 16, 16);
        Put(fd, "\n");
    }
    Put(fd, "process: ");
    PutNumber(fd, static_cast<unsigned>(::getpid()), 10, 1);
    Put(fd, "\nthread: ");
    PutNumber(fd, static_cast<unsigned>(CurrentThreadId()), 10, 1);
    Put(fd, "\n\nregisters:\n");
    if (pointers.ContextRecord != nullptr)
        PutRegisters(fd, pointers.ContextRecord);
    Put(fd, "\nbacktrace:\n");
    void* frames[kBacktraceFrames];
    const int count = ::backtrace(frames, kBacktraceFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    Put(fd, "\nmemory map:\n");
    CopyMemoryMap(fd);
}

// Ends the process so that its parent sees death by this signal. Should the signal not end it, the
// exit code follows the shell's convention, for example 128 + 11 = 139 for SIGSEGV.
[[noreturn]] void EndWithSignal(int signal)
{
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
    // The signal is blocked while its own handler runs, so the raise above stays pending until
    // this unblocks it.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::_exit(128 + signal);
}

void OnCrashSignal(int signal, siginfo_t* info, void* context)
{
    const pid_t self = CurrentThreadId();
    // When the exchange fails, this receives the id of the thread that holds the dump, which tells
    // a nested crash from one in another thread.
    pid_t none = 0;
    if (!g_dumpingThread.compare_exchange_strong(none, self)) {
        // A crash inside the dump ends at once; another thread that crashes
        // meanwhile waits for the first one to end the process.
        if (none == self)
            EndWithSignal(signal);
        // pause returns after any handled signal, hence the loop.
        for (;;)
            ::pause();
    }
    const ExceptionPointers pointers{signal, info, static_cast<const ucontext_t*>(context)};
    // SeTranslator ends the process itself, so the registered thread never goes on to write a
    // second dump below.
    if (self == g_translatorThread.load())
        SeTranslator(static_cast<unsigned>(signal), &pointers);
    UnhandledExceptionHandler(&pointers);
    EndWithSignal(signal);
}

} // namespace

// Must be called on the thread it is meant for: an alternate stack belongs to the calling thread
// alone. There is one buffer, so one thread at a time may use it.
void InstallSeTranslator()
{
    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof(g_alternateStack);
    ::sigaltstack(&stack, nullptr);
    g_translatorThread = CurrentThreadId();
}

void InstallUnhandledExceptionFilter()
{
    // backtrace() loads its unwinder on first use, which a signal handler must
    // not do: use it once now.
    void* frame[1];
    ::backtrace(frame, 1);

    struct sigaction action {};
    action.sa_sigaction = OnCrashSignal;
    // SA_SIGINFO supplies the fault details and the register context; SA_ONSTACK switches to the
    // alternate stack on a thread that has one.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Nothing extra is blocked, so a different crash signal during the dump still reaches
    // OnCrashSignal and its nested-crash check.
    sigemptyset(&action.sa_mask);
    for (const int signal : kCrashSignals)
        ::sigaction(signal, &action, nullptr);
}

// Restores the system defaults, not whatever handlers were set before installation.
void RemoveUnhandledExceptionFilter()
{
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int signal : kCrashSignals)
        ::sigaction(signal, &standard, nullptr);
}

// The file name is joined on directly, so the folder must end with a separator: /tmp/ gives
// /tmp/LumoraError.dmp. A path that does not fit with its terminator is ignored and the previous
// one stays.
void SetCrashDumpFolder(const std::wstring& folder)
{
    const std::string path = WideToUtf8(folder) + kDumpFileName;
    if (path.size() >= sizeof(g_dumpPath))
        return;
    std::memcpy(g_dumpPath, path.c_str(), path.size() + 1);
}

long UnhandledExceptionHandler(const ExceptionPointers* pointers)
{
    WriteMiniDump(pointers);
    return 0;
}

// Does not return: the process ends with code as its signal number.
void SeTranslator(unsigned int code, const ExceptionPointers* pointers)
{
    WriteMiniDump(pointers);
    EndWithSignal(static_cast<int>(code));
}

// Each dump replaces the one before it and is readable by its owner only. The result is 0 even
// when the file cannot be opened, so it does not tell whether a dump exists.
int WriteMiniDump(const ExceptionPointers* pointers)
{
    const int fd = ::open(g_dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    if (pointers == nullptr)
        Put(fd, kNoPointers);
    else
        WriteDump(fd, *pointers);
    ::close(fd);
    return 0;
}
