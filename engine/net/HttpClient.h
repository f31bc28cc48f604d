// Asynchronous HTTP GET over libcurl, which is loaded at the first request
// (net/CurlLibrary.h): without it every request fails with the reason, as failures do.
//
// Requests are queued and sent one after another by a single worker thread (base/WorkQueue.h),
// started with the first request. A finished response waits until pump() runs its handler,
// on the thread that calls pump(). The shared client pumps itself as a frame hook of the
// director (hooked again at each request, so it survives Director::reset()); other clients
// are pumped by their owner. A handler therefore never runs on the worker.
// Destroying the client (or shutdown()) stops the worker; an unfinished transfer is
// aborted and handlers that have not run are dropped.
//
// Every member may be called from any thread; get() also while shutdown() runs on another
// (the request then goes to a new worker). The shared client's frame hook is registered on
// the director, so its get() belongs on the main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "base/WorkQueue.h"
#include "net/HttpResponse.h"

namespace qe {

struct HttpRequestOptions {
    // Seconds to wait for the connection; 0 takes the client's connect timeout.
    double connectTimeoutSeconds = 0.0;
    // Seconds for the whole request, connection included; 0 takes the client's timeout.
    double timeoutSeconds = 0.0;
    // Given back in the response, to tell requests apart.
    std::string tag;
    // Extra header lines ("Accept: application/json").
    std::vector<std::string> headers;
    // A longer body fails the request rather than filling memory.
    std::size_t maxBodyBytes = 8u << 20;
};

using HttpHandler = std::function<void(const HttpResponse&)>;

class HttpClient {
public:
    // The game's client; it lives until the process ends and stops its worker at exit.
    static HttpClient& shared();

    HttpClient();
    // A client over another build of libcurl, by file name (tests: a missing library).
    explicit HttpClient(std::string curlLibraryFile);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a GET of `url` (http or https only). `handler` gets the response in a later
    // pump(), exactly once, unless the client shuts down first.
    void get(const std::string& url, HttpHandler handler, HttpRequestOptions options = {});

    // Runs the handlers of the responses finished so far, in the order they finished.
    // Responses that finish while it runs wait for the next pump. Returns how many ran.
    int pump();

    // Defaults for requests that leave their timeouts at 0 (seconds; initially 30 and 60).
    void setConnectTimeout(double seconds);
    void setTimeout(double seconds);
    double connectTimeout() const;
    double timeout() const;

    // Called on the worker thread whenever a response becomes ready, so a host sleeping in
    // its event wait can wake up and pump. Set it before the first request.
    void setWakeCallback(std::function<void()> wake);

    // Requests queued or in transfer, plus responses waiting for pump().
    std::size_t pendingCount() const;
    // True when pump() has handlers to run: a host that draws only on change asks this
    // (with the wake callback to end its wait) so a response is not left until the next
    // input.
    bool hasResponsesReady() const;

    // Stops the worker: the transfer in progress is aborted, queued requests and waiting
    // responses are dropped. A later get() starts a new worker.
    void shutdown();

private:
    struct Request {
        std::string url;
        HttpRequestOptions options;
    };

    void hookIntoFrames();
    HttpResponse perform(const Request& request, const std::stop_token& stop);

    mutable std::mutex mutex_;
    double connectTimeout_ = 30.0;
    double timeout_ = 60.0;
    int frameHookId_ = -1;
    std::string curlLibraryFile_;
    // Last: its worker uses the members above until it has stopped.
    WorkQueue work_;
};

}  // namespace qe
