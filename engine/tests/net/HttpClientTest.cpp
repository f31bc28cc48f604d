/*
 * Drives the HTTP client against a loopback server inside the test process and checks the
 * responses, the log lines and the client's counters. A test queues a GET, which returns at once;
 * the answer is held until pump() runs its handler on the calling thread, so a test that waits
 * must either pump or run the Director's main loop. Most go through fetch(), which does both steps
 * for one request. Others wait without pumping, to look at the state in between, or shut the
 * client down during a transfer. Waiting loops have a deadline, so a lost answer fails a test
 * instead of blocking it.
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
#include "testing/Deadline.h"
#include "testing/LogCapture.h"
#include "testing/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;

// The routes set up here cover a plain answer, a server error, a redirect, a large body and a
// server that stays silent. Tests get a 404 by asking for a path that has no route.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy set in the environment must not stand between the client and our server.
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that is not there.
        ASSERT_TRUE(server_.listening()) << "test server cannot listen";
        server_.route("/ok", {"200 OK", "hello"});
        server_.route("/broken", {"500 Internal Server Error", "oops"});
        // The target is another route of this server, so a followed redirect ends with the status
        // and body of /ok.
        server_.route("/redirect", {"302 Found", "", false, "Location: /ok\r\n"});
        server_.route("/big", {"200 OK", std::string(64 * 1024, 'x')});
        server_.route("/silent", {"200 OK", "", true});
    }

    // Pumps as the frame loop would until `count` handlers ran; a deadline keeps a broken
    // client from hanging the suite.
    void pumpUntil(const int& count, int wanted) {
        // The count is taken by reference because handlers raise it from inside pump(). The final
        // check is for equality, so a handler that ran too often fails as well as one that did not
        // run.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (count < wanted && std::chrono::steady_clock::now() < deadline) {
            client_.pump();
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_EQ(count, wanted) << "responses did not arrive";
    }
    // Sends one GET and waits for its response.
    qe::HttpResponse fetch(const std::string& url, qe::HttpRequestOptions options = {}) {
        // The result keeps its default values if no answer arrives before pumpUntil() gives up;
        // that has then already been recorded as a failure.
        qe::HttpResponse result;
        int handled = 0;
        client_.get(
            url,
            [&](const qe::HttpResponse& response) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread_) << "handler ran off the main thread";
                result = response;
                ++handled;
            },
            options);
        pumpUntil(handled, 1);
        return result;
    }

    qe::LogCapture logCapture_;
    // Points into logCapture_ and so must be declared after it.
    qe::MemoryLogSink* log_ = &logCapture_.sink();
    // The fixture is built on the thread that runs the test body, so this is the thread on which
    // handlers are expected.
    const std::thread::id mainThread_ = std::this_thread::get_id();
    qe::LoopbackHttpServer server_;
    // Declared last and therefore destroyed first, while the server and the log sink it may still
    // use exist.
    qe::HttpClient client_;
};

}  // namespace

TEST_F(HttpClientTest, AnswersOfTheServerReachTheHandlerOnTheMainThread) {
    struct Case {
        const char* path;
        bool succeeded;
        long status;
        const char* body;
        const char* error;
    };
    // The redirect row expects the body of /ok, while the URL check in the loop expects the
    // address that was asked for, not the one the redirect led to. A 404 or 500 counts as a
    // failure but still delivers its status and body.
    const Case cases[] = {
        {"/ok", true, 200, "hello", ""},
        {"/redirect", true, 200, "hello", ""},
        {"/missing", false, 404, "not here", "HTTP status 404"},
        {"/broken", false, 500, "oops", "HTTP status 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        qe::HttpRequestOptions options;
        // The tag differs for each path, for example "tag/ok", so a response carrying another
        // request's tag would be noticed.
        options.tag = std::string("tag") + c.path;
        const qe::HttpResponse response = fetch(server_.url(c.path), options);
        EXPECT_EQ(response.succeeded, c.succeeded);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.error, c.error);
        EXPECT_EQ(response.tag, options.tag);
        EXPECT_EQ(response.url, server_.url(c.path));
    }
    EXPECT_TRUE(log_->contains("failed: HTTP status 404"));
    EXPECT_EQ(client_.pendingCount(), 0u);
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithoutStatus) {
    // Nothing listens on the port, so no HTTP answer exists: the status stays 0 and the reason is
    // found in the error text alone.
    const qe::HttpResponse response = fetch(
        "http://127.0.0.1:" + std::to_string(qe::LoopbackHttpServer::unusedPort()) + "/ad_setting_json");
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.body.empty());
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(log_->contains("failed"));
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOut) {
    qe::HttpRequestOptions options;
    // The connect limit of 5 seconds lies well above the total of 0.3, so it is the total that
    // ends this request.
    options.connectTimeoutSeconds = 5;
    options.timeoutSeconds = 0.3;
    const qe::HttpResponse response = fetch(server_.url("/silent"), options);
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.status, 0);
    // Leaving off the first letter lets the check match both "Timed out" and "timed out".
    EXPECT_NE(response.error.find("imed out"), std::string::npos) << response.error;
}

// A listener whose accept queue is full drops new handshakes, so a connect to it never
// completes: only the connect timeout can end the request.
TEST_F(HttpClientTest, ConnectionThatNeverCompletesEndsAtTheConnectTimeout) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind() picks a free one; getsockname() then writes it back into address
    // for the fillers and the URL.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    // These connections take up the accept queue, which nobody empties. They are non-blocking
    // because connect() would otherwise hang here as soon as a handshake is no longer completed.
    // They stay open until the fetch is over, so the queue remains full for the request under
    // test.
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    qe::HttpRequestOptions options;
    // The reverse of the silent server's test: 0.3 seconds to connect against 30 in total, so the
    // connect limit comes first.
    options.connectTimeoutSeconds = 0.3;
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

TEST_F(HttpClientTest, OnlyWebLinksAreFetched) {
    // Refused links must reach the handler too, or fetch() would run into its deadline. The count
    // of requests after the loop confirms that none of them got to the server.
    for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/", "", "not a url"}) {
        SCOPED_TRACE(url);
        const qe::HttpResponse response = fetch(url);
        EXPECT_FALSE(response.succeeded);
        EXPECT_TRUE(response.body.empty());
        EXPECT_FALSE(response.error.empty());
    }
    EXPECT_EQ(server_.requestsSeen(), 0);
}

TEST_F(HttpClientTest, BodyOverTheLimitFailsTheRequest) {
    qe::HttpRequestOptions options;
    // The body of /big is 64 * 1024 = 65536 bytes, far over this limit. The second fetch uses the
    // default options and must get all of it, which shows that the limit, not the route, caused
    // the failure.
    options.maxBodyBytes = 1000;
    const qe::HttpResponse limited = fetch(server_.url("/big"), options);
    EXPECT_FALSE(limited.succeeded);
    EXPECT_NE(limited.error.find("larger than 1000 bytes"), std::string::npos) << limited.error;
    EXPECT_EQ(fetch(server_.url("/big")).body.size(), 64u * 1024);
}

// libcurl takes an answer cut off inside its header lines for a whole one, a compressed
// body cut off for a whole body, and a status of any number of digits for a status; the
// client asks for no compression, refuses a compressed answer, checks that the header block
// ended and refuses a status that has not three digits. Well-framed answers still pass,
// trailers and a 100 Continue included.
TEST_F(HttpClientTest, AnswersCutOffOrCompressedFailAndWellFramedOnesPass) {
    using namespace std::string_literals;
    // The first 54 bytes of a gzip stream of a 72-byte JSON document.
    const std::string cutGzip =
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xab\x56\x4a\x54\xb2\x52\x30\xd4\x51\x50\x2a\xce\x89\xb7\x30"
        "\xc9"
        "\x4f\x83\xf2\x0a\x12\x53\x80\x2c\xa5\xc4\xa4\xe4\x94\xd4\xb4\xf4\x8c\xcc\xac\xec\x9c\xdc\xbc\xfc\x82"
        "\xc2"
        "\xa2\xe2"s;
    // The raw answer is a std::string because the gzip bytes contain zeros, at which a plain C
    // string would end. An empty error is found in any text, so it checks nothing by itself; a
    // null body means that the body is not compared.
    struct Case {
        const char* name;
        std::string raw;
        bool succeeded;
        const char* error;  // a part of it
        const char* body;
    };
    // The compressed case announces 54 bytes and sends exactly 54, so its framing looks complete
    // and only the coding can give it away. The cut chunk announces 5 bytes and sends 3. In the
    // trailer case "Content-Encoding: gzip" comes after the body, where it must not make the
    // answer count as compressed.
    const Case cases[] = {
        {"headers cut off", "HTTP/1.1 200 OK\r\nContent-Len", false, "inside its header lines", ""},
        {"status line only", "HTTP/1.1 200 OK\r\n", false, "inside its header lines", ""},
        {"compressed body cut off",
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 54\r\n\r\n" + cutGzip, false,
         "compressed (gzip)", nullptr},
        {"chunks cut off", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", false, "",
         nullptr},
        {"chunks with a trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\nContent-Encoding: "
         "gzip\r\n\r\n",
         true, "", "hello"},
        {"identity coding", "HTTP/1.1 200 OK\r\nContent-Encoding: Identity\r\nContent-Length: 5\r\n\r\nhello",
         true, "", "hello"},
        {"status of six digits", "HTTP/2 213081 OK\r\nContent-Length: 5\r\n\r\nhello", false, "status line",
         nullptr},
        {"status of two digits", "HTTP/2 20 OK\r\nContent-Length: 5\r\n\r\nhello", false, "status line",
         nullptr},
        {"continue, then the answer",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", true, "", "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qe::LoopbackHttpServer::Reply reply;
        reply.raw = c.raw;
        // The same path gets a new reply in each round, set before the fetch that asks for it.
        server_.route("/raw", reply);
        const qe::HttpResponse response = fetch(server_.url("/raw"));
        EXPECT_EQ(response.succeeded, c.succeeded) << response.error;
        EXPECT_NE(response.error.find(c.error), std::string::npos) << response.error;
        // Error text and success exclude each other: a failure must give a reason and a success
        // must leave it empty.
        EXPECT_EQ(response.error.empty(), c.succeeded);
        // A status is either 0, for none, or has three digits, so 213081 and 20 must not reach the
        // handler.
        EXPECT_TRUE(response.status == 0 || (response.status >= 100 && response.status <= 999))
            << response.status;
        if (c.body) {
            EXPECT_EQ(response.body, c.body);
        }
    }
}

TEST_F(HttpClientTest, ResponsesWaitForThePump) {
    // Atomic because the callback may run on another thread while the loop below reads the
    // counter.
    std::atomic<int> woken{0};
    client_.setWakeCallback([&] { ++woken; });
    int handled = 0;
    client_.get(server_.url("/ok"), [&](const qe::HttpResponse&) { ++handled; });
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Waits without pumping on purpose: the answer has to be ready and still undelivered for the
    // next checks. Until the pump the request counts as pending, and pump() returns the number of
    // handlers it ran, first 1 and then 0.
    while (woken == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    ASSERT_EQ(woken, 1);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(client_.pendingCount(), 1u);
    EXPECT_TRUE(client_.hasResponsesReady());
    EXPECT_EQ(client_.pump(), 1);
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(client_.hasResponsesReady());
    EXPECT_EQ(client_.pump(), 0);
}

TEST_F(HttpClientTest, QueuedRequestsAreAnsweredInOrderAndHandlersMayQueueMore) {
    std::vector<std::string> order;
    int handled = 0;
    for (const char* path : {"/ok", "/missing", "/broken"}) {
        // The path is captured by value because the loop variable changes before the handler runs.
        client_.get(server_.url(path), [&, path](const qe::HttpResponse&) {
            order.push_back(path);
            if (++handled == 1) {
                // Queued from inside pump(), after the other two requests, so its answer has to
                // come last. With the three from the loop it makes the 4 handlers waited for
                // below.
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
    // A client of the test's own, since it is shut down in the middle of a transfer.
    auto client = std::make_unique<qe::HttpClient>();
    qe::HttpRequestOptions options;
    options.timeoutSeconds = 600;
    client->get(
        server_.url("/silent"), [&](const qe::HttpResponse&) { handled = true; }, options);
    client->get(server_.url("/ok"), [&](const qe::HttpResponse&) { handled = true; });
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Waits until the server has seen the first request, so that shutdown() meets a running
    // transfer and not merely a queue. The second request must lose its handler as well, which is
    // why both set the same flag.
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
    // Adds 1 for a success and 0 for a failure, so only a good answer ends the loop below before
    // its deadline.
    client->get(server_.url("/ok"), [&](const qe::HttpResponse& r) { again += r.succeeded; });
    const auto second = std::chrono::steady_clock::now() + 20s;
    while (again == 0 && std::chrono::steady_clock::now() < second) {
        client->pump();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(again, 1);
}

// A request from another thread can land while shutdown() waits for the worker to end its
// transfer; that worker must still end, and the request go to a new one.
TEST_F(HttpClientTest, ShutdownReturnsWhenAnotherThreadRequestsMeanwhile) {
    // Where the second request lands depends on thread timing, so the attempt is repeated.
    for (int round = 0; round < 5; ++round) {
        client_.get(server_.url("/silent"), [](const qe::HttpResponse&) {});
        std::this_thread::sleep_for(50ms);  // the worker is in the transfer
        // A shutdown() that does not return would block the join, so the limit of 30 seconds turns
        // a hang into a failure.
        qe::finishWithin(30, "shutdown() while get() is called from another thread", [&] {
            std::thread stopper([&] { client_.shutdown(); });
            std::this_thread::sleep_for(5ms);  // it waits for the transfer to be aborted
            client_.get(server_.url("/ok"), [](const qe::HttpResponse&) {});
            stopper.join();
        });
    }
    // Requests queued by the rounds may still be waiting, so a last shutdown with no competing
    // thread must bring the count down to 0.
    client_.shutdown();
    EXPECT_EQ(client_.pendingCount(), 0u);
}

TEST_F(HttpClientTest, RequestWithoutHandlerIsNotSent) {
    // Without a handler nobody could receive the answer, so the request is logged and not counted
    // as pending.
    client_.get(server_.url("/ok"), nullptr);
    EXPECT_TRUE(log_->contains("without a handler"));
    EXPECT_EQ(client_.pendingCount(), 0u);
}

TEST_F(HttpClientTest, SharedClientIsPumpedByTheFrameLoopEvenAfterADirectorReset) {
    auto& director = qe::Director::shared();
    // The second round resets the Director after the shared client has already been used, so the
    // client must get itself pumped again. The test does not call pump(); only mainLoop() can
    // deliver the answer.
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
    director.reset();
}

// A host that draws only on change sleeps until needsRedraw(): a ready answer must count,
// or its handler waits for the player's next input.
TEST_F(HttpClientTest, ReadyAnswerOfTheSharedClientAsksTheDirectorForAFrame) {
    auto& director = qe::Director::shared();
    director.reset();
    // One frame uses up the redraw left over from the reset, so that a later true can come only
    // from the answer.
    director.mainLoop(1.0f / 60);
    ASSERT_FALSE(director.needsRedraw());
    int handled = 0;
    qe::HttpClient::shared().get(server_.url("/ok"), [&](const qe::HttpResponse&) { ++handled; });
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Waits without running a frame, because mainLoop() would deliver the answer before
    // needsRedraw() could be checked.
    while (!qe::HttpClient::shared().hasResponsesReady() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(director.needsRedraw());
    director.mainLoop(1.0f / 60);
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(director.needsRedraw());
    director.reset();
}

TEST_F(HttpClientTest, LogLinesKeepCredentialsAndQueriesOut) {
    const std::string base = "http://127.0.0.1:" + std::to_string(qe::LoopbackHttpServer::unusedPort());
    for (const std::string& url : {base.substr(0, 7) + "user:s3cret@" + base.substr(7) + "/ad_setting_json",
                                   base + "/ad_setting_json?token=s3cret", base + "/ad#s3cret"}) {
        SCOPED_TRACE(url);
        // Clears the lines of the previous link, so the checks below judge this one alone. The
        // port is unused, so the request fails and has something to log.
        log_->clear();
        const qe::HttpResponse response = fetch(url);
        EXPECT_EQ(response.url, url);  // the handler still sees the URL it asked for
        // With no lines at all the loop below would pass without checking anything.
        ASSERT_FALSE(log_->lines().empty());
        for (const std::string& line : log_->lines()) {
            EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
            EXPECT_NE(line.find("127.0.0.1"), std::string::npos) << line;
        }
    }
}

TEST_F(HttpClientTest, WithoutTheLibraryEveryRequestFailsWithTheReason) {
    // The name given here is that of the library to load, and no such library is expected to
    // exist. This client is pumped by hand because fetch() works with client_ only.
    qe::HttpClient client("libcurl-missing-for-test.so.4");
    std::vector<qe::HttpResponse> responses;
    for (const char* path : {"/ok", "/broken"})
        client.get(server_.url(path), [&](const qe::HttpResponse& r) { responses.push_back(r); });
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (responses.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        client.pump();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(responses.size(), 2u) << "a handler must run for a request that could not be sent";
    for (const qe::HttpResponse& r : responses) {
        EXPECT_FALSE(r.succeeded);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.error.find("cannot load libcurl-missing-for-test.so.4"), std::string::npos) << r.error;
    }
    // The library is looked for once; each request still says why it failed.
    EXPECT_TRUE(log_->contains("library: cannot load libcurl-missing-for-test.so.4"));
    EXPECT_TRUE(log_->contains("web requests fail"));
    // The line for the second request shows that its failure is logged although the library was
    // already known to be absent.
    EXPECT_TRUE(log_->contains("http: GET " + server_.url("/broken") + " failed"));
    // The real library is unaffected.
    EXPECT_TRUE(fetch(server_.url("/ok")).succeeded);
}
