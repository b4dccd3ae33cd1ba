/*
 * Listens on port 80 with one acceptor thread and gives each connection a worker thread, which
 * reads the request head, records it, runs the handler and closes the socket. Handlers can
 * therefore run at the same time, and m_lock guards the recorded requests.
 */
#include "tests/dataop_preview/LoopbackHttpServer.h"

#include "tests/peer/PeerSocket.h"

#include <stdexcept>

#include <unistd.h>

LoopbackHttpServer::LoopbackHttpServer(const std::string& address, Handler handler) : m_handler(std::move(handler))
{
    m_listener = ListenOn(address, 80);
    if (m_listener < 0)
        throw std::runtime_error("cannot listen on " + address + ":80");
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_stop = true;
    // The acceptor goes first, because it adds to m_workers. A handler that does not return blocks
    // the destructor here.
    m_acceptor.join();
    for (auto& worker : m_workers)
        worker.join();
    ::close(m_listener);
}

std::vector<std::string> LoopbackHttpServer::Requests()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

void LoopbackHttpServer::SendAll(int fd, const std::string& bytes)
{
    ::SendAll(fd, bytes);
}

void LoopbackHttpServer::AcceptLoop()
{
    AcceptUntilStopped(m_listener, m_stop, [this](int fd) {
        ++m_connections;
        m_workers.emplace_back([this, fd] {
            const std::string request = ReadRequestHead(fd, 65536);
            {
                // Recorded before the handler answers, so a client holding its reply finds its
                // request in Requests().
                std::lock_guard<std::mutex> guard(m_lock);
                m_requests.push_back(request);
            }
            m_handler(fd, request);
            ::close(fd);
        });
    });
}
