// The libcurl functions the HTTP client calls, taken from the library when the first
// request needs them: a launch that sends nothing never loads libcurl and its TLS stack.
// Declared from libcurl's header, so every call is still checked against it.
#pragma once

#include <curl/curl.h>

#include <string>

#include "base/SharedLibrary.h"

namespace qe {

// The library the build compiles against, by its versioned name.
inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";

struct CurlLibrary : LibraryTable {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

// The functions of library `fileName`, opened and started (curl_global_init) at the first
// call for that name, on any thread; later calls return the same table. A library that
// cannot be loaded, lacks a function or fails to start gives a table with `error` set, and
// one log line on that first call.
const CurlLibrary& curlLibrary(const std::string& fileName = kCurlLibraryFile);

}  // namespace qe
