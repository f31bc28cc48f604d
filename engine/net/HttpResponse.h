// The outcome of one HTTP request, as its handler sees it on the main thread.
#pragma once

#include <string>

namespace qe {

struct HttpResponse {
    // The transfer finished and the server answered with a 2xx status.
    bool succeeded = false;
    // The HTTP status of the last answer, 0 when no answer came (refused, timed out...).
    long status = 0;
    // The body as received (also for an error status), at most the request's size limit.
    std::string body;
    // Why it failed, empty when it succeeded: the transfer's error or "HTTP status 404".
    std::string error;
    // The request's URL and tag, as given.
    std::string url;
    std::string tag;
};

}  // namespace qe
