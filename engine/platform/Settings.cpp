#include "platform/Settings.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/Log.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtils.h"

namespace qe {

namespace {
constexpr const char* kFileName = "settings.xml";

// XML cannot carry control bytes (a NUL ends the text, form feeds and vertical tabs are not
// allowed), drops text that is only white space and turns "\r\n" and "\r" into "\n". Keys and
// strings holding any of those are stored as hexadecimal bytes, so every one reads back
// exactly as it was set.
bool needsHex(const std::string& text) {
    // Unsigned, so that UTF-8 bytes of 0x80 and above are not negative and taken for control
    // bytes.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f)
            return true;
    }
    return !text.empty() && text.find_first_not_of(' ') == std::string::npos;
}

std::string toHex(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

std::string fromHex(const char* hex) {
    auto nibble = [](char c) {
        // OR with 32 lowers a letter, so 'F' and 'f' both give 102 - 97 + 10 = 15.
        return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 32) - 'a' + 10;
    };
    std::string text;
    // Stops at the first pair that is not two hex digits: an odd last digit is dropped, and null
    // gives an empty text. p[1] is read only once p[0] has passed, so the loop does not run beyond
    // the terminator.
    for (const char* p = hex; p && std::isxdigit(static_cast<unsigned char>(p[0])) &&
                              std::isxdigit(static_cast<unsigned char>(p[1]));
         p += 2) {
        text.push_back(static_cast<char>(nibble(p[0]) << 4 | nibble(p[1])));
    }
    return text;
}

// A decimal integer, saturated to int's range. Empty when `text` holds no number at all;
// `clamped` tells whether the written number lay beyond the range.
std::optional<int> parseStoredInt(const char* text, bool& clamped) {
    clamped = false;
    if (!text)
        return std::nullopt;
    // strtoll reports overflow through errno and leaves it alone on success, so an old ERANGE
    // would be mistaken for a new one.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text)
        return std::nullopt;
    // White space after the number is accepted, other text is not: "12 " gives 12, while "12px"
    // gives nothing.
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end != '\0')
        return std::nullopt;
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN) {
        clamped = true;
        // On overflow strtoll returns the end of long long's range on the number's side, so the
        // sign still picks the right limit.
        return value < 0 ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(value);
}

// Absent is a normal start and leaves the store writable. Unreadable makes it read-only, so that
// flush() cannot replace content that was never seen.
enum class ReadResult { Read, Absent, Unreadable };

// Reads the whole file, telling a missing file from one that is there but cannot be read.
ReadResult readSettingsFile(const std::string& path, std::string& out, int& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return error == ENOENT ? ReadResult::Absent : ReadResult::Unreadable;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            ::close(fd);
            return ReadResult::Unreadable;
        }
        // After a later read error `out` may hold only part of the file, so it is meaningful for
        // ReadResult::Read alone.
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

// Moves a damaged file out of the way under a name that no earlier damaged copy holds. A
// hard link never replaces an existing file, so a second damage keeps the first copy.
std::string setAside(const std::string& path) {
    for (int n = 1; n <= 1000; ++n) {
        const std::string aside = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        // The new name is made before the old one goes, so the content has a name at every moment.
        // The first copy ends in ".damaged", the second in ".damaged-2".
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST)
            continue;
        // A file system without hard links: rename, after checking the name is free.
        std::error_code ec;
        if (std::filesystem::exists(aside, ec))
            continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0)
            return aside;
        return {};
    }
    // An empty result tells open() that the damaged file is still in its place.
    return {};
}
}  // namespace

Settings& Settings::shared() {
    static Settings* instance = new Settings();
    // open() sets loaded_ even when the file is absent or unreadable, so later calls do not try
    // the file again.
    if (!instance->loaded_)
        instance->reopen();
    return *instance;
}

void Settings::reopen() {
    open(FileUtils::shared().writablePath() + kFileName);
}

void Settings::open(const std::string& path) {
    path_ = path;
    values_.clear();
    changes_.clear();
    loaded_ = true;
    readOnly_ = false;

    removeStaleTemporaries(path);
    std::string bytes;
    int error = 0;
    switch (readSettingsFile(path, bytes, error)) {
        case ReadResult::Absent:
            return;
        case ReadResult::Unreadable:
            readOnly_ = true;
            log("settings: cannot read %s (%s); the file is left as it is and settings are read-only for "
                "this run",
                path.c_str(), std::strerror(error));
            return;
        case ReadResult::Read:
            break;
    }

    std::string why;
    if (parse(bytes, &why))
        return;
    const std::string aside = setAside(path);
    if (aside.empty()) {
        readOnly_ = true;
        log("settings: %s is damaged (%s) and cannot be set aside; settings are read-only for this run",
            path.c_str(), why.c_str());
    } else {
        log("settings: %s is damaged (%s); set aside as %s, starting from empty settings", path.c_str(),
            why.c_str(), aside.c_str());
    }
}

bool Settings::parse(std::string_view text, std::string* error) {
    changes_.clear();
    return parseInto(text, values_, error);
}

bool Settings::parseInto(std::string_view text, Values& into, std::string* error) const {
    into.clear();
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLError err = doc.Parse(text.data(), text.size());
    const tinyxml2::XMLElement* root =
        err == tinyxml2::XML_SUCCESS ? doc.FirstChildElement("settings") : nullptr;
    if (!root) {
        if (error)
            *error = err == tinyxml2::XML_SUCCESS ? "no settings element" : doc.ErrorStr();
        return false;
    }
    for (const auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        std::string key;
        if (const char* hexKey = e->Attribute("keyhex")) {
            key = fromHex(hexKey);
        } else if (const char* plainKey = e->Attribute("key")) {
            key = plainKey;
        } else {
            continue;
        }
        Value v;
        if (std::strcmp(e->Name(), "int") == 0) {
            bool clamped = false;
            const auto number = parseStoredInt(e->GetText(), clamped);
            if (!number) {
                log("settings: %s holds no integer for \"%s\"; left out", path_.c_str(), key.c_str());
                continue;
            }
            if (clamped)
                log("settings: the integer of \"%s\" lies beyond the range of int; read as %d", key.c_str(),
                    *number);
            v.isInt = true;
            v.number = *number;
        } else if (std::strcmp(e->Name(), "string") == 0) {
            v.text = e->BoolAttribute("hex") ? fromHex(e->GetText()) : (e->GetText() ? e->GetText() : "");
        } else {
            continue;
        }
        into[key] = std::move(v);
    }
    return true;
}

int Settings::getInt(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (it->second.isInt)
        return it->second.number;
    // A number kept as a string: its leading digits, saturated like a stored integer.
    errno = 0;
    // The fallback is for missing keys only: "12px" gives 12, and a string without leading digits,
    // such as "abc", gives 0.
    const long long value = std::strtoll(it->second.text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

namespace {
int saturated(long long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}
}  // namespace

void Settings::setInt(const std::string& key, int value) {
    Value& v = values_[key];
    v.isInt = true;
    v.number = value;
    v.text.clear();
    changes_[key] = {Change::Set, 0};
}

int Settings::addInt(const std::string& key, int delta) {
    const int value = saturated(static_cast<long long>(getInt(key)) + delta);
    const auto pending = changes_.find(key);
    const bool adding = pending == changes_.end() || pending->second.kind == Change::Add;
    const long long sum = adding && pending != changes_.end() ? pending->second.delta : 0;
    setInt(key, value);
    if (adding)
        changes_[key] = {Change::Add, sum + delta};
    return value;
}

int Settings::raiseInt(const std::string& key, int value) {
    const int held = has(key) ? std::max(getInt(key), value) : value;
    const auto pending = changes_.find(key);
    // After a set or an addition in this run the value is this run's own: it is written as set.
    const bool own = pending != changes_.end() && pending->second.kind != Change::Raise;
    setInt(key, held);
    if (!own)
        changes_[key] = {Change::Raise, 0};
    return held;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    return it->second.isInt ? std::to_string(it->second.number) : it->second.text;
}

void Settings::setString(const std::string& key, const std::string& value) {
    Value& v = values_[key];
    v.isInt = false;
    v.number = 0;
    v.text = value;
    changes_[key] = {Change::Set, 0};
}

bool Settings::has(const std::string& key) const {
    return values_.count(key) != 0;
}

namespace {

// An advisory lock on the file's folder held for a flush: flushes of the game's processes
// take turns. The folder, not the file, since every flush replaces the file; and no lock file
// is left beside it. A lock that cannot be had (a process that keeps it for seconds) is
// logged and the flush goes on without it.
class FlushLock {
public:
    explicit FlushLock(const std::string& path) {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        const std::string lockPath = parent.empty() ? "." : parent.string();
        fd_ = ::open(lockPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            return;
        for (int waited = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; waited += kStepMs) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= kPatienceMs) {
                log("settings: cannot lock %s (%s); flushing without it", lockPath.c_str(),
                    std::strerror(errno));
                ::close(fd_);
                fd_ = -1;
                return;
            }
            ::usleep(kStepMs * 1000);
        }
    }
    ~FlushLock() {
        if (fd_ >= 0)
            ::close(fd_);  // releases the lock
    }
    FlushLock(const FlushLock&) = delete;
    FlushLock& operator=(const FlushLock&) = delete;

private:
    static constexpr int kStepMs = 5;
    static constexpr int kPatienceMs = 5000;
    int fd_ = -1;
};

}  // namespace

bool Settings::merged(Values& out) {
    std::string bytes;
    int error = 0;
    switch (readSettingsFile(path_, bytes, error)) {
        case ReadResult::Absent:
            out = values_;
            return true;
        case ReadResult::Unreadable:
            log("settings: cannot read %s to merge into it (%s); not writing it", path_.c_str(),
                std::strerror(error));
            return false;
        case ReadResult::Read:
            break;
    }
    std::string why;
    if (!parseInto(bytes, out, &why)) {
        // Another writer's damage (atomic writes leave none): kept aside, then this process's
        // values are the file.
        const std::string aside = setAside(path_);
        log("settings: %s is damaged (%s); set aside as %s, writing this run's values", path_.c_str(),
            why.c_str(), aside.empty() ? "(not possible)" : aside.c_str());
        if (aside.empty())
            return false;
        out = values_;
        return true;
    }
    for (const auto& [key, change] : changes_) {
        const auto mine = values_.find(key);
        if (mine == values_.end())
            continue;
        const auto stored = out.find(key);
        auto storedInt = [&] {
            if (stored == out.end())
                return 0LL;
            if (stored->second.isInt)
                return static_cast<long long>(stored->second.number);
            return std::strtoll(stored->second.text.c_str(), nullptr, 10);
        };
        switch (change.kind) {
            case Change::Set:
                out[key] = mine->second;
                break;
            case Change::Add:
                out[key] = Value{true, saturated(storedInt() + change.delta), {}};
                break;
            case Change::Raise:
                if (stored == out.end() || storedInt() < mine->second.number)
                    out[key] = mine->second;
                break;
        }
    }
    return true;
}

bool Settings::flush() {
    if (path_.empty())
        reopen();
    if (readOnly_) {
        log("settings: not writing %s: it could not be read at start, so settings are read-only for this run",
            path_.c_str());
        return false;
    }
    FlushLock lock(path_);
    Values next;
    if (!merged(next) || !writeFileAtomically(path_, serialize(next)))
        return false;
    values_ = std::move(next);
    changes_.clear();
    return true;
}

std::string Settings::serialize() const {
    return serialize(values_);
}

std::string Settings::serialize(const Values& values) {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement("settings");
    doc.InsertEndChild(root);
    for (const auto& [key, value] : values) {
        tinyxml2::XMLElement* e = doc.NewElement(value.isInt ? "int" : "string");
        if (needsHex(key))
            e->SetAttribute("keyhex", toHex(key).c_str());
        else
            e->SetAttribute("key", key.c_str());
        if (value.isInt) {
            e->SetText(value.number);
        } else if (needsHex(value.text)) {
            e->SetAttribute("hex", true);
            e->SetText(toHex(value.text).c_str());
        } else {
            e->SetText(value.text.c_str());
        }
        root->InsertEndChild(e);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

}  // namespace qe
