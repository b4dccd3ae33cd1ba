#pragma once
// Turns the trace output on (CORVANE_TRACE) and keeps standard error in a file that
// can be read while the program runs, so that a test can wait for the line a worker
// thread traces when it reaches a point. What was kept goes on to standard error
// when the log ends, so no sanitizer report is lost.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

class TraceLog {
public:
    TraceLog()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-traces-XXXXXX").string();
        m_file = ::mkstemp(pattern.data());
        m_path = pattern;
        std::fflush(stderr);
        m_saved = ::dup(2);
        if (m_file >= 0 && m_saved >= 0)
            ::dup2(m_file, 2);
        ::setenv("CORVANE_TRACE", "1", 1);
    }
    ~TraceLog()
    {
        ::unsetenv("CORVANE_TRACE");
        std::fflush(stderr);
        const std::string kept = Text();
        if (m_saved >= 0) {
            ::dup2(m_saved, 2);
            ::close(m_saved);
        }
        if (m_file >= 0) {
            ::close(m_file);
            ::unlink(m_path.c_str());
        }
        std::fputs(kept.c_str(), stderr);
    }
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    std::string Text() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // How often `part` was traced so far.
    size_t Count(const std::string& part) const
    {
        const std::string text = Text();
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

private:
    std::string m_path;
    int m_file = -1;
    int m_saved = -1;
};
