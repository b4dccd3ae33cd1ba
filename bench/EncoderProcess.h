/*
 * Starts the encoder program with its standard input and output joined to two pipes, and wraps the
 * parent's ends as stdio streams. The constructor returns only after the child has written its
 * ready line, so Sample can be called at once. Sample is a strict exchange of one request and one
 * answer over those streams, and the destructor closes them before it waits for the child.
 */
#pragma once
// bench_preview_encoder as a child process, talked to over its standard input and
// output, so that a benchmark's CPU time is the console side's alone.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class EncoderProcess {
public:
    EncoderProcess(const char* address, int width, int height, int rate)
    {
        const std::filesystem::path program =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_preview_encoder";
        int toChild[2] = {-1, -1};
        int fromChild[2] = {-1, -1};
        // Close-on-exec keeps the original pipe ends out of the child, and the copies made by dup2
        // lose the flag and survive. Were the child to inherit the write end of its own input, it
        // would not see end of file there.
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipes for the encoder");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        const std::string widthText = std::to_string(width);
        const std::string heightText = std::to_string(height);
        const std::string rateText = std::to_string(rate);
        char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(address),
                             const_cast<char*>(widthText.c_str()), const_cast<char*>(heightText.c_str()),
                             const_cast<char*>(rateText.c_str()), nullptr};
        const int spawned = posix_spawn(&m_child, program.c_str(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_input = fdopen(toChild[1], "w");
        m_output = fdopen(fromChild[0], "r");
        // A failed spawn leaves the pid unspecified; -1 makes the check below fail before fgets is
        // tried.
        if (spawned != 0)
            m_child = -1;
        char line[256] = {};
        if (m_child < 0 || std::fgets(line, sizeof line, m_output) == nullptr || std::string(line) != "ready\n")
            throw std::runtime_error("the encoder " + program.string() + " did not start: " + line);
    }
    ~EncoderProcess()
    {
        std::fclose(m_input);
        std::fclose(m_output);
        if (m_child > 0)
            waitpid(m_child, nullptr, 0);
    }
    EncoderProcess(const EncoderProcess&) = delete;
    EncoderProcess& operator=(const EncoderProcess&) = delete;

    // The parts sent so far and the encoder's CPU seconds.
    std::pair<long, double> Sample()
    {
        std::fputs("?\n", m_input);
        // The request would otherwise stay in the stdio buffer while fscanf waits for its answer.
        std::fflush(m_input);
        long parts = 0;
        double cpu = 0;
        if (std::fscanf(m_output, "%ld %lf", &parts, &cpu) != 2)
            throw std::runtime_error("the encoder stopped answering");
        return {parts, cpu};
    }

private:
    pid_t m_child = -1;
    FILE* m_input = nullptr;
    FILE* m_output = nullptr;
};
