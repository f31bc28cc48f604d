/*
 * Runs the HTTP client against a real server thread on the loopback interface, so timeouts,
 * redirects and refused connections come from actual sockets. A request goes out with get(), is
 * transferred away from the test's thread, and its handler runs only when that thread calls
 * pump(), or the director's main loop in the case of the shared client. Tests therefore alternate
 * pumping with short sleeps under a deadline. The server's request counter tells a test that a
 * request has arrived without pumping the client.
 */
#include "net/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "core/Director.h"

namespace {

using namespace std::chrono_literals;

// A tiny HTTP/1.0 server on 127.0.0.1 with a fixed set of paths:
//   /ok -> 200 "hello", /missing -> 404 "not here", /broken -> 500, /redirect -> 302 to /ok,
//   /big -> 200 with 64 KiB, /silent -> reads the request and never answers.
class TestHttpServer {
public:
    // The socket is bound and its port known before the thread starts, so url() is valid as soon
    // as the constructor returns and serve() finds a ready listener.
    TestHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, which getsockname() reads back below, so
        // parallel runs do not collide.
        address.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0) {
            ADD_FAILURE() << "test server cannot listen";
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters: the flag ends the loop, the join waits for the thread to leave it, and
    // only then are the sockets closed. The thread uses listener_ and held_ until it has ended.
    ~TestHttpServer() {
        stop_ = true;
        thread_.join();
        for (int fd : held_)
            ::close(fd);
        ::close(listener_);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requestsSeen() const { return requests_; }

private:
    // Serves one connection at a time. The 20 ms poll, in place of a blocking accept, lets the
    // loop notice stop_ when no client connects.
    void serve() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0)
                continue;
            answer(connection);
        }
    }
    void answer(int connection) {
        std::string request;
        char buffer[2048];
        // A request may arrive in pieces, so reading goes on until the blank line that ends the
        // headers. Two seconds of silence or a closed connection ends the wait, and what has come
        // so far is answered.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 2000) <= 0)
                break;
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<size_t>(got));
        }
        // Counted before the reply is sent, so a test can wait on this counter to know that a
        // transfer is under way, even for /silent.
        ++requests_;
        // For "GET /ok HTTP/1.1" the first space is at 3, so the path starts at 4; the next space
        // is at 7, which leaves 3 characters, "/ok". With no space at all, npos + 1 wraps to 0,
        // the whole text is taken as the path and the 404 branch answers it.
        const auto pathStart = request.find(' ') + 1;
        const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
        if (path == "/silent") {
            // Setting the socket aside, rather than waiting on it, leaves the thread free for the
            // next connection.
            held_.push_back(connection);  // closed only when the server stops
            return;
        }
        std::string reply;
        if (path == "/ok") {
            reply = response("200 OK", "hello");
        } else if (path == "/broken") {
            reply = response("500 Internal Server Error", "oops");
        } else if (path == "/redirect") {
            // The Location is relative, so the client has to resolve it against the first URL and
            // connect again, as this server closes the connection after its reply.
            reply = "HTTP/1.0 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\n\r\n";
        } else if (path == "/big") {
            reply = response("200 OK", std::string(64 * 1024, 'x'));
        } else {
            reply = response("404 Not Found", "not here");
        }
        ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(connection);
    }
    static std::string response(const std::string& status, const std::string& body) {
        return "HTTP/1.0 " + status +
               "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
               body;
    }

    int listener_ = -1;
    int port_ = 0;
    // The flag and the counter are shared by the test's thread and the server thread, hence
    // atomic. held_ needs no lock: the server thread fills it, and the destructor reads it after
    // the join.
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::vector<int> held_;
    std::thread thread_;
};

// A port on which nothing listens: bound once to learn a free number, then closed.
int unusedPort() {
    // The socket is bound but never put into listening state, so once it is closed a connect to
    // its port is refused at once instead of timing out.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Gives each test a fresh log, server and client. Members are destroyed in reverse order, so the
// client goes first, while the server it may still be talking to is running and the log still
// exists.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::setLogSink(log_);
        // A proxy set in the environment must not stand between the client and our server.
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    }
    void TearDown() override { qe::setLogSink(nullptr); }

    // Pumps as the frame loop would until `count` handlers ran; a deadline keeps a broken
    // client from hanging the suite.
    void pumpUntil(const int& count, int wanted) {
        // The handlers run inside pump() on this same thread, so a plain int is enough for the
        // count.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (count < wanted && std::chrono::steady_clock::now() < deadline) {
            client_.pump();
            std::this_thread::sleep_for(2ms);
        }
        // ASSERT_EQ leaves only this helper. After a missed deadline fetch() still returns, with
        // an empty response, and the test's own checks go on.
        ASSERT_EQ(count, wanted) << "responses did not arrive";
    }
    // Sends one GET and waits for its response.
    qe::HttpResponse fetch(const std::string& url, qe::HttpRequestOptions options = {}) {
        qe::HttpResponse result;
        int handled = 0;
        client_.get(
            url,
            [&](const qe::HttpResponse& response) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread_) << "handler ran off the main thread";
                // Copied, because the result is used after the handler has returned.
                result = response;
                ++handled;
            },
            options);
        pumpUntil(handled, 1);
        return result;
    }

    std::shared_ptr<qe::MemoryLogSink> log_ = std::make_shared<qe::MemoryLogSink>();
    // Taken while the fixture is built, on the thread that later pumps.
    const std::thread::id mainThread_ = std::this_thread::get_id();
    TestHttpServer server_;
    qe::HttpClient client_;
};

}  // namespace

// Goes through the server's outcomes with a tag and URL that must come back unchanged. An error
// status counts as a failure but still delivers its status and body.
TEST_F(HttpClientTest, AnswersOfTheServerReachTheHandlerOnTheMainThread) {
    struct Case {
        const char* path;
        bool succeeded;
        long status;
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {"/ok", true, 200, "hello", ""},
        {"/redirect", true, 200, "hello", ""},
        {"/missing", false, 404, "not here", "HTTP status 404"},
        {"/broken", false, 500, "oops", "HTTP status 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        qe::HttpRequestOptions options;
        options.tag = std::string("tag") + c.path;
        const qe::HttpResponse response = fetch(server_.url(c.path), options);
        EXPECT_EQ(response.succeeded, c.succeeded);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.error, c.error);
        EXPECT_EQ(response.tag, options.tag);
        // For /redirect too this is the URL that was asked for, not the /ok it ended at.
        EXPECT_EQ(response.url, server_.url(c.path));
    }
    EXPECT_TRUE(log_->contains("failed: HTTP status 404"));
    // A request stops counting as pending once its handler has run.
    EXPECT_EQ(client_.pendingCount(), 0u);
}

// No HTTP answer exists here, so the status stays 0 and the error text is what tells the caller
// why.
TEST_F(HttpClientTest, RefusedConnectionFailsWithoutStatus) {
    const qe::HttpResponse response =
        fetch("http://127.0.0.1:" + std::to_string(unusedPort()) + "/ad_setting_json");
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.body.empty());
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(log_->contains("failed"));
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOut) {
    qe::HttpRequestOptions options;
    // The connection itself succeeds at once, so this limit plays no part and the 0.3 s for the
    // whole request has to end it.
    options.connectTimeoutSeconds = 5;
    options.timeoutSeconds = 0.3;
    const qe::HttpResponse response = fetch(server_.url("/silent"), options);
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.status, 0);
    // The first letter is left out so that "Timed out" and "timed out" both match.
    EXPECT_NE(response.error.find("imed out"), std::string::npos) << response.error;
}

// A listener whose accept queue is full drops new handshakes, so a connect to it never
// completes: only the connect timeout can end the request.
TEST_F(HttpClientTest, ConnectionThatNeverCompletesEndsAtTheConnectTimeout) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A backlog of 0 gives the shortest accept queue, and nothing here calls accept(), so the
    // queue never empties.
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, since a connect that finds the queue full would otherwise hang the test
        // right here. The sockets stay open until the end to keep their places.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    qe::HttpRequestOptions options;
    options.connectTimeoutSeconds = 0.3;
    // Longer than the 20 s deadline of pumpUntil(), so a client that ignored the connect timeout
    // would fail the test instead of passing late.
    options.timeoutSeconds = 30;
    const qe::HttpResponse response =
        fetch("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", options);
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error.find("onnect"), std::string::npos) << response.error;
    for (const int fd : fillers)
        ::close(fd);
    ::close(listener);
}

// A refused link is still answered through the handler, with an error text; fetch() would miss its
// deadline if the client merely dropped it.
TEST_F(HttpClientTest, OnlyWebLinksAreFetched) {
    for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/", "", "not a url"}) {
        SCOPED_TRACE(url);
        const qe::HttpResponse response = fetch(url);
        EXPECT_FALSE(response.succeeded);
        EXPECT_TRUE(response.body.empty());
        EXPECT_FALSE(response.error.empty());
    }
    EXPECT_EQ(server_.requestsSeen(), 0);
}

// The body is 65536 bytes against a limit of 1000. The second fetch uses the default options and
// gets it whole, which shows that the limit caused the first failure.
TEST_F(HttpClientTest, BodyOverTheLimitFailsTheRequest) {
    qe::HttpRequestOptions options;
    options.maxBodyBytes = 1000;
    const qe::HttpResponse limited = fetch(server_.url("/big"), options);
    EXPECT_FALSE(limited.succeeded);
    EXPECT_NE(limited.error.find("larger than 1000 bytes"), std::string::npos) << limited.error;
    EXPECT_EQ(fetch(server_.url("/big")).body.size(), 64u * 1024);
}

TEST_F(HttpClientTest, ResponsesWaitForThePump) {
    // Atomic because the wake callback fires while this thread does nothing but sleep, hence from
    // another thread.
    std::atomic<int> woken{0};
    client_.setWakeCallback([&] { ++woken; });
    int handled = 0;
    client_.get(server_.url("/ok"), [&](const qe::HttpResponse&) { ++handled; });
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Deliberately does not pump, so the answer is received but stays undelivered for the checks
    // below.
    while (woken == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    ASSERT_EQ(woken, 1);
    EXPECT_EQ(handled, 0);
    // An answer that is ready but not yet handed over still counts as pending.
    EXPECT_EQ(client_.pendingCount(), 1u);
    EXPECT_TRUE(client_.hasResponsesReady());
    // pump() returns how many responses it delivered: 1 now, and 0 once the queue is empty.
    EXPECT_EQ(client_.pump(), 1);
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(client_.hasResponsesReady());
    EXPECT_EQ(client_.pump(), 0);
}

// The first handler queues a fourth request from inside pump(). It has to go behind the two
// already waiting, and the client must cope with its queue growing during delivery.
TEST_F(HttpClientTest, QueuedRequestsAreAnsweredInOrderAndHandlersMayQueueMore) {
    std::vector<std::string> order;
    int handled = 0;
    for (const char* path : {"/ok", "/missing", "/broken"}) {
        // path is captured by value, as the loop variable is gone by the time the handler runs.
        client_.get(server_.url(path), [&, path](const qe::HttpResponse&) {
            order.push_back(path);
            if (++handled == 1) {
                client_.get(server_.url("/redirect"), [&](const qe::HttpResponse& r) {
                    order.push_back("/redirect " + r.body);
                    ++handled;
                });
            }
        });
    }
    pumpUntil(handled, 4);
    EXPECT_EQ(order, (std::vector<std::string>{"/ok", "/missing", "/broken", "/redirect hello"}));
}

TEST_F(HttpClientTest, ShutdownAbortsATransferAndDropsItsHandler) {
    bool handled = false;
    auto client = std::make_unique<qe::HttpClient>();
    qe::HttpRequestOptions options;
    // Ten minutes, so the transfer cannot end by itself while the test runs.
    options.timeoutSeconds = 600;
    client->get(
        server_.url("/silent"), [&](const qe::HttpResponse&) { handled = true; }, options);
    // A second request, so that shutdown() has more to drop than the transfer in progress; the
    // pending count of 0 below covers both.
    client->get(server_.url("/ok"), [&](const qe::HttpResponse&) { handled = true; });
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Waits until the server has a request in hand, so that shutdown() interrupts a running
    // transfer and not one that has yet to start.
    while (server_.requestsSeen() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    const auto start = std::chrono::steady_clock::now();
    client->shutdown();
    // Far below the transfer's own timeout: the abort, not the timeout, ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
    EXPECT_EQ(client->pump(), 0);
    EXPECT_EQ(client->pendingCount(), 0u);
    EXPECT_FALSE(handled);
    // The client works again after a shutdown.
    int again = 0;
    // Adds 1 for a success only, so a failed answer would leave the loop to run into its deadline.
    client->get(server_.url("/ok"), [&](const qe::HttpResponse& r) { again += r.succeeded; });
    const auto second = std::chrono::steady_clock::now() + 20s;
    while (again == 0 && std::chrono::steady_clock::now() < second) {
        client->pump();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(again, 1);
}

// The refusal happens within get() itself: the log line is there and nothing is pending before any
// pump.
TEST_F(HttpClientTest, RequestWithoutHandlerIsNotSent) {
    client_.get(server_.url("/ok"), nullptr);
    EXPECT_TRUE(log_->contains("without a handler"));
    EXPECT_EQ(client_.pendingCount(), 0u);
}

TEST_F(HttpClientTest, SharedClientIsPumpedByTheFrameLoopEvenAfterADirectorReset) {
    auto& director = qe::Director::shared();
    // The second round is the telling one. The shared client is already in use by then and its
    // frame hook has just been dropped, so a client that hooked itself in only once would never be
    // pumped again.
    for (int round = 0; round < 2; ++round) {
        director.reset();  // drops every frame hook
        int handled = 0;
        qe::HttpClient::shared().get(server_.url("/ok"), [&](const qe::HttpResponse& response) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread_);
            EXPECT_EQ(response.body, "hello");
            ++handled;
        });
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (handled == 0 && std::chrono::steady_clock::now() < deadline) {
            director.mainLoop(1.0f / 60);
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_EQ(handled, 1) << "round " << round;
    }
    // Leaves no frame hook behind for the tests that follow.
    director.reset();
}

// A host that draws only on change sleeps until needsRedraw(): a ready answer must count,
// or its handler waits for the player's next input.
TEST_F(HttpClientTest, ReadyAnswerOfTheSharedClientAsksTheDirectorForAFrame) {
    auto& director = qe::Director::shared();
    director.reset();
    // One frame settles the director, so that a later request for a redraw can only come from the
    // answer.
    director.mainLoop(1.0f / 60);
    ASSERT_FALSE(director.needsRedraw());
    int handled = 0;
    qe::HttpClient::shared().get(server_.url("/ok"), [&](const qe::HttpResponse&) { ++handled; });
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Waits without running frames, since a frame would deliver the answer before needsRedraw()
    // could be checked.
    while (!qe::HttpClient::shared().hasResponsesReady() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(director.needsRedraw());
    director.mainLoop(1.0f / 60);
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(director.needsRedraw());
    director.reset();
}

// Puts the same secret word into the user part, the query and the fragment. Nothing listens on the
// port, so each request fails and is logged.
TEST_F(HttpClientTest, LogLinesKeepCredentialsAndQueriesOut) {
    const std::string base = "http://127.0.0.1:" + std::to_string(unusedPort());
    for (const std::string& url : {base.substr(0, 7) + "user:s3cret@" + base.substr(7) + "/ad_setting_json",
                                   base + "/ad_setting_json?token=s3cret", base + "/ad#s3cret"}) {
        SCOPED_TRACE(url);
        log_->clear();
        const qe::HttpResponse response = fetch(url);
        EXPECT_EQ(response.url, url);  // the handler still sees the URL it asked for
        // Without a line to look at, the loop below would pass having checked nothing.
        ASSERT_FALSE(log_->lines().empty());
        for (const std::string& line : log_->lines()) {
            EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
            // The host must remain, or the line would not tell which server failed.
            EXPECT_NE(line.find("127.0.0.1"), std::string::npos) << line;
        }
    }
}
