/*
 * Serves canned replies from one background thread that polls the listener, reads a request and
 * looks up its path. Tests may add routes while it runs, so mutex_ guards the map; the stop flag
 * and request count are atomic. held_ needs no lock, because the destructor touches it only after
 * joining the thread.
 */
#include "testing/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qe {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// After a bind to port 0 this tells which port the kernel chose; a failed query leaves the zeroed
// address and returns 0.
int boundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = loopback(0);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener_, 16) == 0) {
        port_ = boundPort(listener_);
    }
    // Started even when binding failed, so the destructor can always join.
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop_ = true;
    thread_.join();
    for (int fd : held_)
        ::close(fd);
    ::close(listener_);
}

void LoopbackHttpServer::route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::unusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int port = boundPort(fd);
    ::close(fd);
    return port;
}

void LoopbackHttpServer::serve() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms timeout bounds how long an idle server takes to notice stop_.
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection >= 0)
            answer(connection);
    }
}

// Reading ends at the blank line after the headers, so a body is not waited for. Two seconds of
// silence, a close or an error also ends it, and what arrived is still counted and answered.
void LoopbackHttpServer::answer(int connection) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, 2000) <= 0)
            break;
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, static_cast<size_t>(got));
    }
    ++requests_;
    // In "GET /a?b=1 HTTP/1.1" the path starts at 4 and the next space is at 10, giving "/a?b=1".
    // With no space at all, npos + 1 wraps to 0 and the whole text is the path.
    const auto pathStart = request.find(' ') + 1;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    Reply reply{"404 Not Found", "not here"};
    {
        // The reply is copied out under the lock, so sending does not block route().
        std::lock_guard lock(mutex_);
        if (auto found = routes_.find(path); found != routes_.end())
            reply = found->second;
    }
    if (reply.silent) {
        held_.push_back(connection);  // closed only when the server stops
        return;
    }
    const std::string text =
        !reply.raw.empty()
            ? reply.raw
            : "HTTP/1.0 " + reply.status +
                  "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(reply.body.size()) +
                  "\r\n" + reply.extraHeaders + "\r\n" + reply.body;
    ::send(connection, text.data(), text.size(), MSG_NOSIGNAL);
    ::close(connection);
}

}  // namespace qe
