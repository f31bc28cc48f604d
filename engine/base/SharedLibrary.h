// A shared library opened at run time, for a dependency that only some runs use (the HTTP
// client's libcurl and its TLS stack, the speech library): a launch that never needs one
// does not pay for loading it and everything it brings.
//
// The caller keeps a table of function pointers declared from the library's own header
// (decltype(&function)), so the compiler still checks every call against that header.
// A library stays loaded for the rest of the process once opened.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace qe {

class SharedLibrary {
public:
    // The library `fileName`, opened at the first call for that name (see the constructor)
    // and kept open for the process. Safe on any thread.
    static SharedLibrary& open(const std::string& fileName, const char* without);

    // Opens `fileName` (a versioned name such as "libcurl.so.4", found the dynamic loader's
    // way). When it cannot be opened, logs one line saying so and what goes without it
    // (`without`, e.g. "web requests fail"), and ok() is false.
    SharedLibrary(std::string fileName, const char* without);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Sets `slot` to the function `symbol`; false, with a log line, when the library is not
    // open or lacks it (ok() is false from then on; a table binding many functions of a
    // library that is not open logs once). Safe on any thread.
    template <class Function>
    bool bind(Function*& slot, const char* symbol) {
        slot = reinterpret_cast<Function*>(find(symbol));
        return slot != nullptr;
    }

    bool ok() const;
    const std::string& fileName() const { return fileName_; }
    // Why the library is unusable; empty while ok().
    std::string error() const;

private:
    void* find(const char* symbol);

    const std::string fileName_;
    const char* const without_;
    void* handle_ = nullptr;
    mutable std::mutex mutex_;
    bool complete_ = true;
    std::string error_;
};

// The base of a library's function table: why the library cannot be used (so for the
// process), empty when it can.
struct LibraryTable {
    std::string error;

    bool ok() const { return error.empty(); }
};

// The function table that `load` (a callable taking the file name, returning a
// std::unique_ptr<Table>) makes for `fileName`: made at the first call for that name, then
// the same for the process. Safe on any thread; `load` runs under a lock of this Table type.
template <class Table, class Load>
const Table& loadedTable(const std::string& fileName, Load load) {
    // Never destroyed: the tables' users include threads of their own (the audio device's,
    // workers) that may still run while the program's statics are torn down at exit.
    static auto* const mutex = new std::mutex;
    static auto* const tables = new std::map<std::string, std::unique_ptr<Table>>;
    std::lock_guard lock(*mutex);
    auto& table = (*tables)[fileName];
    if (!table)
        table = load(fileName);
    return *table;
}

}  // namespace qe
