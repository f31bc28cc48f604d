// Stored settings: integers and strings by key, kept in "settings.xml" in the writable
// directory. An absent key reads 0 or the empty string. flush() writes everything through a
// temporary file and a rename, so the file on disk is always either the old or the new one.
// A file that cannot be parsed is set aside as "settings.xml.damaged" with a log line and
// the game starts from empty settings.
#pragma once

#include <map>
#include <string>

namespace qe {

class Settings {
public:
    // The process's settings, read from the writable directory on first use.
    static Settings& shared();

    // Forgets what is in memory and reads `path` (tests, a changed writable directory).
    void open(const std::string& path);
    // Re-reads the settings file of the current writable directory.
    void reopen();
    const std::string& path() const { return path_; }

    int getInt(const std::string& key, int fallback = 0) const;
    void setInt(const std::string& key, int value);
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setString(const std::string& key, const std::string& value);
    bool has(const std::string& key) const;

    // Writes every value to disk atomically. False, with a log line, when it cannot.
    bool flush();

private:
    Settings() = default;

    struct Value {
        bool isInt = false;
        int number = 0;
        std::string text;
    };
    std::string path_;
    std::map<std::string, Value> values_;
    bool loaded_ = false;
};

}  // namespace qe
