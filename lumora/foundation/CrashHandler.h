#pragma once
// Crash dumps. A crashing signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// writes LumoraError.dmp in the data folder and then ends the process exactly as
// the signal would have. The dump is our own text: the signal, the fault
// address, the thread, the registers, a backtrace and the memory map, written
// with async-signal-safe calls only.
#include <csignal>
#include <string>

#include <ucontext.h>

// What a crash hands to the dump: the signal with its details and the
// processor state at the fault.
struct ExceptionPointers {
    int Signal = 0;
    const siginfo_t* ExceptionRecord = nullptr;
    const ucontext_t* ContextRecord = nullptr;
};

// Gives the calling thread (the one that loads the library; there is one signal
// stack) its own signal stack, so that a stack overflow on it can still be
// dumped, and makes crashes on it end through SeTranslator.
void InstallSeTranslator();
// Hooks the crashing signals for the whole process.
void InstallUnhandledExceptionFilter();
// Gives the crashing signals back their default action, before the code of the
// hooks can go away with an unloaded library.
void RemoveUnhandledExceptionFilter();
// Where the next dump goes: `folder` (ending with "/") + "LumoraError.dmp".
// Until it is called, dumps go to the current folder.
void SetCrashDumpFolder(const std::wstring& folder);

// Writes the dump and returns 0, so that the signal's default action follows.
long UnhandledExceptionHandler(const ExceptionPointers* pointers);
// Writes the dump and ends the process with the signal. A signal cannot become
// a C++ exception soundly, so the translator's path ends here.
[[noreturn]] void SeTranslator(unsigned int code, const ExceptionPointers* pointers);
// Without pointers the file holds only the text "_EXCEPTION_POINTERS is null".
int WriteMiniDump(const ExceptionPointers* pointers);
