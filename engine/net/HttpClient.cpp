#include "net/HttpClient.h"

#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "base/Log.h"
#include "core/Director.h"
#include "net/CurlLibrary.h"

namespace qe {

namespace {

HttpClient* g_shared = nullptr;

struct Transfer {
    std::string* body;
    std::size_t limit;
    bool tooLarge = false;
    const std::stop_token* stop;
};

std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->body->size() + bytes > transfer->limit) {
        transfer->tooLarge = true;
        return 0;  // makes curl abort the transfer
    }
    transfer->body->append(data, bytes);
    return bytes;
}

// What the header lines tell of the last answer. A redirect, a 100 Continue or a proxy's
// answer to CONNECT bring several answers, each starting with its status line.
struct AnswerHead {
    // The answer's header block reached its closing empty line.
    bool ended = false;
    // The first coding of its body other than "identity" (lower case), empty when none.
    std::string encoding;
};

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::size_t collectHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* head = static_cast<AnswerHead*>(user);
    const std::string_view line(data, size * count);
    if (startsWithNoCase(line, "http/")) {
        *head = AnswerHead{};
    } else if (head->ended) {
        // Trailers of a chunked body come after the block; they change nothing here.
    } else if (trimmed(line).empty()) {
        head->ended = true;
    } else if (startsWithNoCase(line, "content-encoding:") && head->encoding.empty()) {
        std::string coding;
        for (const char c : trimmed(line.substr(17)))
            coding += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (coding != "identity")
            head->encoding = coding;
    }
    return size * count;
}

// Lets shutdown() abort a transfer that would otherwise run until its timeout.
int checkStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stop->stop_requested() ? 1 : 0;
}

// A URL as it may appear in the log: without user name, password or query, which can
// carry secrets (tokens, keys).
std::string loggable(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    if (shown.size() < url.size())
        shown += "?...";
    const auto scheme = shown.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const auto at = shown.find('@', hostStart);
    const auto slash = shown.find('/', hostStart);
    if (at != std::string::npos && (slash == std::string::npos || at < slash))
        shown.erase(hostStart, at + 1 - hostStart);
    return shown;
}

long millis(double seconds) {
    return static_cast<long>(seconds * 1000.0 + 0.5);
}

}  // namespace

HttpClient& HttpClient::shared() {
    // Never destroyed, so handlers may use it from static destructors; the worker is
    // stopped at exit instead, before the C++ runtime goes away.
    static HttpClient* instance = [] {
        auto* client = new HttpClient();
        g_shared = client;
        std::atexit([] { HttpClient::shared().shutdown(); });
        return client;
    }();
    return *instance;
}

HttpClient::HttpClient() : HttpClient(kCurlLibraryFile) {}

HttpClient::HttpClient(std::string curlLibraryFile) : curlLibraryFile_(std::move(curlLibraryFile)) {}

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::get(const std::string& url, HttpHandler handler, HttpRequestOptions options) {
    if (!handler) {
        log("http: GET %s without a handler, not sent", loggable(url).c_str());
        return;
    }
    if (this == g_shared)
        hookIntoFrames();
    work_.post([this, request = Request{url, std::move(options)},
                handler = std::move(handler)](const std::stop_token& stop) mutable -> WorkQueue::Completion {
        {
            std::lock_guard lock(mutex_);
            if (request.options.connectTimeoutSeconds <= 0.0)
                request.options.connectTimeoutSeconds = connectTimeout_;
            if (request.options.timeoutSeconds <= 0.0)
                request.options.timeoutSeconds = timeout_;
        }
        return [handler = std::move(handler), response = perform(request, stop)] { handler(response); };
    });
}

void HttpClient::hookIntoFrames() {
    // Registered again at every request: Director::reset() drops all hooks, and removing
    // an id that is already gone is harmless.
    Director& director = Director::shared();
    if (frameHookId_ >= 0)
        director.removeFrameHook(frameHookId_);
    // A host that sleeps while idle must run a frame when an answer is ready, or its
    // handler would wait for the next input.
    frameHookId_ = director.addFrameHook([this] { pump(); }, [this] { return hasResponsesReady(); });
}

int HttpClient::pump() {
    return work_.pump();
}

void HttpClient::setConnectTimeout(double seconds) {
    std::lock_guard lock(mutex_);
    if (seconds > 0.0) {
        connectTimeout_ = seconds;
    } else {
        log("http: connect timeout %g s ignored, it must be positive", seconds);
    }
}

void HttpClient::setTimeout(double seconds) {
    std::lock_guard lock(mutex_);
    if (seconds > 0.0) {
        timeout_ = seconds;
    } else {
        log("http: timeout %g s ignored, it must be positive", seconds);
    }
}

double HttpClient::connectTimeout() const {
    std::lock_guard lock(mutex_);
    return connectTimeout_;
}

double HttpClient::timeout() const {
    std::lock_guard lock(mutex_);
    return timeout_;
}

void HttpClient::setWakeCallback(std::function<void()> wake) {
    work_.setWakeCallback(std::move(wake));
}

std::size_t HttpClient::pendingCount() const {
    return work_.pendingCount();
}

bool HttpClient::hasResponsesReady() const {
    return work_.hasCompletions();
}

void HttpClient::shutdown() {
    work_.shutdown();
}

HttpResponse HttpClient::perform(const Request& request, const std::stop_token& stop) {
    HttpResponse response;
    response.url = request.url;
    response.tag = request.options.tag;

    // Loaded here, on the worker, at the first request: the launch never waits for it.
    const CurlLibrary& lib = curlLibrary(curlLibraryFile_);
    if (!lib.ok()) {
        response.error = lib.error;
        log("http: GET %s failed: %s", loggable(request.url).c_str(), response.error.c_str());
        return response;
    }
    CURL* curl = lib.easyInit();
    if (!curl) {
        response.error = "cannot start a transfer";
        log("http: GET %s failed: %s", loggable(request.url).c_str(), response.error.c_str());
        return response;
    }
    Transfer transfer{&response.body, request.options.maxBodyBytes, false, &stop};
    AnswerHead head;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& header : request.options.headers)
        headers = lib.slistAppend(headers, header.c_str());

    lib.easySetopt(curl, CURLOPT_URL, request.url.c_str());
    lib.easySetopt(curl, CURLOPT_HTTPGET, 1L);
    // Only web links: a URL from a setting or a server must not reach local files.
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
    lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, millis(request.options.connectTimeoutSeconds));
    lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, millis(request.options.timeoutSeconds));
    // Signals cannot reach a worker thread; timeouts must not rely on them.
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    lib.easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, checkStop);
    lib.easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    lib.easySetopt(curl, CURLOPT_HEADERFUNCTION, collectHeader);
    lib.easySetopt(curl, CURLOPT_HEADERDATA, &head);
    lib.easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // No compressed answers: libcurl takes a compressed body that is cut off for a whole
    // one, while a plain body's end is checked against its length or its chunks. A server
    // that compresses all the same is refused below rather than handing on bytes no one
    // can read.
    if (headers)
        lib.easySetopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = lib.easyPerform(curl);
    lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    // libcurl takes as many digits as an "HTTP/2" status line holds ("HTTP/2 213081", also
    // on an HTTP/1.1 connection) and passes the answer; a status has three digits.
    const bool statusBroken = response.status != 0 && (response.status < 100 || response.status > 999);
    if (statusBroken)
        response.status = 0;
    if (code == CURLE_OK && statusBroken) {
        response.error = "the answer's status line is broken";
    } else if (code != CURLE_OK) {
        if (transfer.tooLarge) {
            response.error =
                "response larger than " + std::to_string(request.options.maxBodyBytes) + " bytes";
        } else {
            response.error = errorText[0] ? errorText : lib.easyStrerror(code);
        }
    } else if (!head.ended) {
        // libcurl takes an answer cut off inside its header lines for a whole one.
        response.error = "the answer ended inside its header lines";
    } else if (!head.encoding.empty()) {
        response.error = "the answer is compressed (" + head.encoding + "), which was not asked for";
    } else if (response.status < 200 || response.status > 299) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.succeeded = true;
    }
    lib.slistFreeAll(headers);
    lib.easyCleanup(curl);
    if (!response.succeeded)
        log("http: GET %s failed: %s", loggable(request.url).c_str(), response.error.c_str());
    return response;
}

}  // namespace qe
