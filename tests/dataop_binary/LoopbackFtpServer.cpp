/*
 * Plays the server side of FTP for the tests, on a thread of its own. Start binds the listener and
 * launches Serve, which accepts one control connection at a time and runs Session on it until
 * QUIT, a lost link or the stop flag. Session takes its lines from ReadLine, logs them and
 * answers; PORT or EPRT stores where the client listens, and a later RETR has SendFile connect
 * there. One mutex guards the files, the command log and the data address, which the test and the
 * server thread share.
 */
#include "LoopbackFtpServer.h"

#include "tests/peer/PeerSocket.h"

#include <cstdio>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Each wait is cut to this length so that the loops look at m_stop again; the destructor's join
// depends on it.
constexpr int kPollMs = 50;

// Commands may come in either case. Without a blank the whole line is the verb, and the cast to
// unsigned char is needed because toupper is undefined for negative values.
std::string Verb(const std::string& line)
{
    std::string verb = line.substr(0, line.find(' '));
    for (char& c : verb)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return verb;
}

// Keeps everything after the first blank, so a path with blanks in it stays whole.
std::string Argument(const std::string& line)
{
    const size_t blank = line.find(' ');
    return blank == std::string::npos ? std::string() : line.substr(blank + 1);
}

void Reply(int control, const std::string& text)
{
    SendAll(control, text + "\r\n");
}

} // namespace

LoopbackFtpServer::LoopbackFtpServer(std::string address, std::string user, std::string password)
    : m_address(std::move(address)), m_user(std::move(user)), m_password(std::move(password))
{
}

LoopbackFtpServer::~LoopbackFtpServer()
{
    // The thread uses the listener until it ends, so the order is flag, join, close. After a Start
    // that failed or was not called there is no thread to join.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

bool LoopbackFtpServer::Start()
{
    // Port 0 lets the system pick a free port, which getsockname then reports. It is stored before
    // the thread starts, so the test can read it without the lock.
    m_listener = ListenOn(m_address, 0);
    if (m_listener < 0)
        return false;
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&bound), &length);
    m_port = ntohs(bound.sin_port);
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void LoopbackFtpServer::AddFile(const std::string& path, const std::string& content)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_files[path] = content;
}

std::vector<std::string> LoopbackFtpServer::Commands() const
{
    // A copy is returned, because the session may append to the log while the caller reads.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_commands;
}

void LoopbackFtpServer::Serve()
{
    while (!m_stop) {
        pollfd entry{m_listener, POLLIN, 0};
        // A time-out and a failed poll are treated alike: back to the stop check.
        if (::poll(&entry, 1, kPollMs) <= 0)
            continue;
        const int control = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (control < 0)
            continue;
        Session(control);
        ::close(control);
    }
}

// Received bytes need not match command lines, so the rest is kept in pending between calls. From
// "USER a\r\nPA" the line is "USER a" and "PA" waits for the next bytes.
bool LoopbackFtpServer::ReadLine(int control, std::string& pending, std::string& line)
{
    for (;;) {
        const size_t end = pending.find("\r\n");
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 2);
            return true;
        }
        if (m_stop)
            return false;
        pollfd entry{control, POLLIN, 0};
        if (::poll(&entry, 1, kPollMs) <= 0)
            continue;
        char chunk[512];
        const ssize_t received = ::recv(control, chunk, sizeof(chunk), 0);
        // Zero means that the client closed the link, a negative value an error. An unfinished
        // line in pending is dropped either way.
        if (received <= 0)
            return false;
        pending.append(chunk, static_cast<size_t>(received));
    }
}

void LoopbackFtpServer::Session(int control)
{
    Reply(control, "220 loopback FTP ready");
    std::string pending;
    std::string line;
    std::string user;
    bool loggedIn = false;
    while (ReadLine(control, pending, line)) {
        const std::string verb = Verb(line);
        const std::string argument = Argument(line);
        {
            // The lock is held for the log entry alone; branches below take the same mutex again,
            // and it is not recursive. The password is replaced before it is logged.
            std::lock_guard<std::mutex> guard(m_lock);
            m_commands.push_back(verb == "PASS" ? "PASS ****" : line);
        }
        if (verb == "USER") {
            user = argument;
            Reply(control, "331 password please");
        } else if (verb == "PASS") {
            // USER is accepted unchecked, so a wrong name shows up here, together with a wrong
            // password.
            loggedIn = user == m_user && argument == m_password;
            Reply(control, loggedIn ? "230 logged in" : "530 login incorrect");
        } else if (verb == "QUIT") {
            Reply(control, "221 bye");
            return;
        } else if (!loggedIn) {
            // The order of the branches matters: USER, PASS and QUIT work before the log-in, and
            // everything below this one needs it.
            Reply(control, "530 log in first");
        } else if (verb == "PWD") {
            Reply(control, "257 \"/\" is the current folder");
        } else if (verb == "CWD") {
            // No folder is remembered, so RETR and SIZE look up the path exactly as it was given
            // to AddFile.
            Reply(control, "250 folder changed");
        } else if (verb == "TYPE") {
            Reply(control, "200 type set");
        } else if (verb == "PORT") {
            unsigned a, b, c, d, p1, p2;
            if (std::sscanf(argument.c_str(), "%u,%u,%u,%u,%u,%u", &a, &b, &c, &d, &p1, &p2) != 6) {
                Reply(control, "501 bad PORT");
                continue;
            }
            std::lock_guard<std::mutex> guard(m_lock);
            m_dataAddress = std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + "." +
                            std::to_string(d);
            m_dataPort = static_cast<int>(p1 * 256 + p2);
            Reply(control, "200 PORT accepted");
        } else if (verb == "EPRT") {
            // |1|address|port|
            std::istringstream fields(argument.size() > 1 ? argument.substr(1) : std::string());
            std::string family, address, port;
            std::getline(fields, family, '|');
            std::getline(fields, address, '|');
            std::getline(fields, port, '|');
            if (family != "1" || port.empty()) {
                Reply(control, "522 IPv4 only");
                continue;
            }
            std::lock_guard<std::mutex> guard(m_lock);
            m_dataAddress = address;
            m_dataPort = std::stoi(port);
            Reply(control, "200 EPRT accepted");
        } else if (verb == "SIZE" || verb == "RETR") {
            std::string content;
            bool found;
            {
                // The content is copied out so that the lock is free again when SendFile takes it.
                std::lock_guard<std::mutex> guard(m_lock);
                const auto file = m_files.find(argument);
                found = file != m_files.end();
                if (found)
                    content = file->second;
            }
            if (!found) {
                Reply(control, "550 no such file");
            } else if (verb == "SIZE") {
                Reply(control, "213 " + std::to_string(content.size()));
            } else {
                Reply(control, "150 opening data connection");
                // SendFile closes the data connection before it returns, so the client has the end
                // of the file when 226 arrives. A transfer that breaks off is also answered with
                // 425.
                Reply(control, SendFile(content) ? "226 transfer complete" : "425 cannot open data connection");
            }
        } else {
            // Passive mode among them: this server serves active mode only.
            Reply(control, "502 not implemented");
        }
    }
}

// Active mode turns the roles round: the server connects to the address the client named.
bool LoopbackFtpServer::SendFile(const std::string& content)
{
    sockaddr_in where{};
    {
        std::lock_guard<std::mutex> guard(m_lock);
        where.sin_family = AF_INET;
        where.sin_port = htons(static_cast<uint16_t>(m_dataPort));
        // Fails for text that is no IPv4 address, including the empty one that stands here before
        // the first PORT or EPRT.
        if (::inet_pton(AF_INET, m_dataAddress.c_str(), &where.sin_addr) != 1)
            return false;
    }
    const int data = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (data < 0)
        return false;
    // Sending is tried after a successful connect only, and the socket is closed in both cases.
    const bool sent = ::connect(data, reinterpret_cast<const sockaddr*>(&where), sizeof(where)) == 0 &&
                      SendAll(data, content);
    ::close(data);
    return sent;
}
