#pragma once
// A small FTP server on a loopback address for the database download tests: it
// serves files from memory in active mode only (the client names its data port
// with PORT or EPRT) and records every command it was sent.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackFtpServer {
public:
    LoopbackFtpServer(std::string address, std::string user, std::string password);
    ~LoopbackFtpServer();
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    // Listens on an ephemeral port; false when the address cannot be bound.
    bool Start();
    int Port() const { return m_port; }
    // The file that RETR of this absolute path returns.
    void AddFile(const std::string& path, const std::string& content);
    std::vector<std::string> Commands() const;

private:
    void Serve();
    void Session(int control);
    // One command line without its line end; false when the link ended.
    bool ReadLine(int control, std::string& pending, std::string& line);
    bool SendFile(const std::string& content);

    std::string m_address;
    std::string m_user;
    std::string m_password;
    int m_port = 0;
    int m_listener = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    mutable std::mutex m_lock;
    std::map<std::string, std::string> m_files;
    std::vector<std::string> m_commands;
    // The data address of the last PORT or EPRT.
    std::string m_dataAddress;
    int m_dataPort = 0;
};
