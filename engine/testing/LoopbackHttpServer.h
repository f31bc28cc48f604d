// A tiny HTTP/1.0 server on 127.0.0.1 for tests of code that makes requests.
//
//   qe::LoopbackHttpServer server;
//   server.route("/ad_setting_json", {"200 OK", R"({"a": 1, "sl_84of": 0})"});
//   client.get(server.url("/ad_setting_json"), ...);
//
// It answers one connection at a time on its own thread. A path without a route gets
// 404 "not here". A route marked `silent` reads the request and never answers (the
// connection is held open until the server stops), to exercise timeouts.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qe {

class LoopbackHttpServer {
public:
    struct Reply {
        std::string status = "200 OK";  // the status line after "HTTP/1.0 "
        std::string body;
        bool silent = false;       // never answer
        std::string extraHeaders;  // whole header lines, each ending in "\r\n"
        // When not empty, sent as it is in place of the answer made of the fields above,
        // then the connection is closed: for answers no sound server sends.
        std::string raw;
    };

    // Listens on a free port of 127.0.0.1; check listening() before use.
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Answers `path` (the request target, query included) with `reply` from now on.
    void route(const std::string& path, Reply reply);
    // "http://127.0.0.1:<port><path>".
    std::string url(const std::string& path) const;
    int port() const { return port_; }
    // False when no port could be bound (the tests using it should fail then).
    bool listening() const { return port_ != 0; }
    // Requests read so far.
    int requestsSeen() const { return requests_; }

    // A port on which nothing listens (bound once to learn a free number, then closed).
    static int unusedPort();

private:
    void serve();
    void answer(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace qe
