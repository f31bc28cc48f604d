/*
 * Resolves libcurl's functions by name into a table and starts the library before handing the
 * table out, so a caller that finds no `error` can begin transfers at once.
 */
#include "net/CurlLibrary.h"

#include <memory>

#include "base/Log.h"
#include "base/SharedLibrary.h"

namespace qe {

namespace {

std::unique_ptr<CurlLibrary> load(const std::string& fileName) {
    auto table = std::make_unique<CurlLibrary>();
    SharedLibrary& library = SharedLibrary::open(fileName, "web requests fail (Debian package libcurl4)");
    // The chain stops at the first name that fails to bind, which leaves the pointers after it
    // null.
    const bool bound = library.bind(table->globalInit, "curl_global_init") &&
                       library.bind(table->easyInit, "curl_easy_init") &&
                       library.bind(table->easySetopt, "curl_easy_setopt") &&
                       library.bind(table->easyPerform, "curl_easy_perform") &&
                       library.bind(table->easyGetinfo, "curl_easy_getinfo") &&
                       library.bind(table->easyStrerror, "curl_easy_strerror") &&
                       library.bind(table->easyCleanup, "curl_easy_cleanup") &&
                       library.bind(table->slistAppend, "curl_slist_append") &&
                       library.bind(table->slistFreeAll, "curl_slist_free_all");
    if (!bound) {
        table->error = library.error();
        return table;
    }
    // Reached only with every pointer bound: the failure branch needs easyStrerror as well.
    if (const CURLcode code = table->globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        table->error = fileName + " did not start: " + table->easyStrerror(code);
        log("http: %s; web requests fail", table->error.c_str());
    }
    // After a failed start the pointers are still set, so callers must test the table's error, not
    // a pointer.
    return table;
}

}  // namespace

const CurlLibrary& curlLibrary(const std::string& fileName) {
    return loadedTable<CurlLibrary>(fileName, load);
}

}  // namespace qe
