#pragma once
// A folder that is full, as far as this process can tell: while the object lives,
// no file of the process may grow (the soft RLIMIT_FSIZE is 0, so a write fails
// with EFBIG as on a full disk) and SIGXFSZ is ignored. Files may still be made,
// renamed and removed. Works without root, and the limit is raised again at the end.
#include <csignal>

#include <sys/resource.h>

class FullFolder {
public:
    FullFolder()
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        Fill();
    }
    ~FullFolder()
    {
        Empty();
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    // Writes may grow files again, until Fill.
    void Empty() { ::setrlimit(RLIMIT_FSIZE, &m_previous); }
    void Fill()
    {
        const rlimit none{0, m_previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
    }

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = SIG_DFL;
};
