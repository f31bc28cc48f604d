// What a web server sends back is outside input. The input is the bytes a server on
// 127.0.0.1 answers, one answer per request, answers separated by kNextAnswer: status
// line, headers and body as they come, chunked or compressed, cut off where the input
// ends, redirects anywhere. Whatever comes, the client hands its handler exactly one clean
// response: a failure with a reason, or a 2xx answer whose body keeps the size limit; it
// follows at most five redirects, only to web links, and never crashes, hangs or leaks.
//
// The server and the client live across inputs (one connection per request, closed once
// the answer is sent, so a cut-off answer ends at once rather than at a timeout). The
// server is also the environment's proxy, so a redirect to any host or port reaches it
// and nothing leaves the machine. libcurl is not instrumented, so the outcome of each
// request (status, kind of error, redirects, body size) is fed back to the fuzzer as extra
// coverage: an input that makes the client do something new is kept.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "FuzzSupport.h"
#include "net/HttpClient.h"
#include "net/HttpResponse.h"

namespace {

constexpr std::string_view kNextAnswer = "\n%%next%%\n";
constexpr std::size_t kBodyLimit = 4096;
// The first request and five redirects, each of which libcurl may send once more on a
// fresh connection when the kept one turned out to be closed.
constexpr int kMostRequests = 12;

// Outcomes as coverage: libFuzzer reads this section after each input (and clears it).
constexpr std::size_t kStatusSlots = 1000;
constexpr std::size_t kErrorSlots = 256;
constexpr std::size_t kRequestSlots = kMostRequests + 2;
constexpr std::size_t kSizeSlots = 16;
__attribute__((used, section("__libfuzzer_extra_counters")))
uint8_t g_outcome[kStatusSlots + kErrorSlots + kRequestSlots + kSizeSlots];

std::vector<std::string> splitAnswers(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> answers;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = input.find(kNextAnswer, start);
        answers.emplace_back(input.substr(start, end - start));
        if (end == std::string_view::npos)
            return answers;
        start = end + kNextAnswer.size();
    }
}

// Answers request k of the current input with answer k and closes the connection; requests
// beyond the answers get a connection closed without a word.
class AnswerServer {
public:
    AnswerServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        fuzz::check(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                        ::listen(listener_, 16) == 0 &&
                        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0,
                    "the answer server listens on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    int port() const { return port_; }

    // The answers for the next input; the request count starts again.
    void setAnswers(std::vector<std::string> answers) {
        std::lock_guard lock(mutex_);
        answers_ = std::move(answers);
        requests_ = 0;
    }

    int requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        for (;;) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            answer(connection);
            ::close(connection);
        }
    }

    // Reads the request head, sends the answer and ends the connection: a shutdown first,
    // so the client sees the end of the answer before it sees the socket go. What follows
    // a proxy's CONNECT is a TLS handshake, which has no head: once the first bytes came,
    // a short pause ends the request too.
    void answer(int connection) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, request.empty() ? 1000 : 20) <= 0) {
                if (request.empty())
                    return;
                break;
            }
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        std::string reply;
        {
            std::lock_guard lock(mutex_);
            if (static_cast<std::size_t>(requests_) < answers_.size())
                reply = answers_[static_cast<std::size_t>(requests_)];
            ++requests_;
        }
        for (std::size_t sent = 0; sent < reply.size();) {
            const ssize_t put = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (put <= 0)
                break;
            sent += static_cast<std::size_t>(put);
        }
        ::shutdown(connection, SHUT_WR);
        // Whatever else the client sent is read, so the close is not a reset that could
        // drop the answer before the client read it.
        while (::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
        }
    }

    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> answers_;
    int requests_ = 0;
    std::thread thread_;  // runs until the process ends
};

struct Rig {
    AnswerServer server;
    qe::HttpClient client;
    std::mutex mutex;
    std::condition_variable ready;
    bool woken = false;
    // Put in the environment, where only a client that read /proc/self/environ (a redirect
    // to a local file) could find it.
    std::string marker;

    Rig() {
        std::random_device random;
        marker = "quorble-marker-" + std::to_string(random()) + "-" + std::to_string(random());
        ::setenv("QUORBLE_FUZZ_MARKER", marker.c_str(), 1);
        const std::string proxy = "http://127.0.0.1:" + std::to_string(server.port());
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::setenv(name, proxy.c_str(), 1);
        ::unsetenv("no_proxy");
        ::unsetenv("NO_PROXY");
        client.setConnectTimeout(2.0);
        client.setTimeout(5.0);
        client.setWakeCallback([this] {
            std::lock_guard lock(mutex);
            woken = true;
            ready.notify_one();
        });
    }
};

Rig& rig() {
    // Never destroyed: the server's thread runs until the process ends.
    static Rig* made = new Rig();
    return *made;
}

// Whether `text` holds `part`, searched without the library's comparisons: libFuzzer
// picks up the arguments of memcmp and the like and writes them into later inputs, and the
// marker must stay unknown to it.
__attribute__((no_sanitize("coverage"))) bool holdsUnseen(const std::string& text, const std::string& part) {
    for (std::size_t start = 0; start + part.size() <= text.size(); ++start) {
        std::size_t same = 0;
        while (same < part.size() && text[start + same] == part[same])
            ++same;
        if (same == part.size())
            return true;
    }
    return false;
}

std::size_t errorSlot(const std::string& error) {
    // The kind of error, not its numbers ("transfer closed with 7 bytes remaining").
    std::size_t hash = 0;
    for (const char c : error) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            hash = hash * 131 + static_cast<unsigned char>(c);
    }
    return error.empty() ? 0 : 1 + hash % (kErrorSlots - 1);
}

std::size_t sizeSlot(std::size_t bytes) {
    std::size_t slot = 0;
    while (bytes > 0 && slot + 1 < kSizeSlots) {
        bytes >>= 1;
        ++slot;
    }
    return slot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    Rig& r = rig();
    r.server.setAnswers(splitAnswers(data, size));

    qe::HttpRequestOptions options;
    options.tag = "fuzz";
    options.maxBodyBytes = kBodyLimit;
    options.headers = {"Accept: application/json"};
    const std::string url = "http://127.0.0.1:" + std::to_string(r.server.port()) + "/ad_setting_json";
    int handled = 0;
    qe::HttpResponse response;
    r.client.get(
        url,
        [&](const qe::HttpResponse& answer) {
            ++handled;
            response = answer;
        },
        options);
    while (handled == 0) {
        {
            std::unique_lock lock(r.mutex);
            r.ready.wait(lock, [&] { return r.woken; });
            r.woken = false;
        }
        r.client.pump();
    }

    fuzz::check(handled == 1, "the handler runs once");
    fuzz::check(r.client.pendingCount() == 0, "nothing is left in the client");
    fuzz::check(response.succeeded == response.error.empty(), "a failure has a reason, a success none");
    fuzz::check(!response.succeeded || (response.status >= 200 && response.status <= 299),
                "only a 2xx answer succeeds");
    fuzz::check(response.status >= 0 && response.status <= 999, "a status has three digits");
    fuzz::check(response.body.size() <= kBodyLimit, "the body keeps its limit");
    fuzz::check(response.url == url && response.tag == options.tag, "the request's URL and tag come back");
    const int requests = r.server.requests();
    fuzz::check(requests >= 1 && requests <= kMostRequests, "at most five redirects are followed");
    fuzz::check(!holdsUnseen(response.body, r.marker), "no redirect reads a local file");

    g_outcome[static_cast<std::size_t>(response.status) % kStatusSlots] = 1;
    g_outcome[kStatusSlots + errorSlot(response.error)] = 1;
    g_outcome[kStatusSlots + kErrorSlots + static_cast<std::size_t>(requests)] = 1;
    g_outcome[kStatusSlots + kErrorSlots + kRequestSlots + sizeSlot(response.body.size())] = 1;
    return 0;
}
