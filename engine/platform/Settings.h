// Stored settings: integers and strings by key, kept in "settings.xml" in the writable
// directory. An absent key reads 0 or the empty string. flush() writes everything through a
// temporary file and a rename, so the file on disk is always either the old or the new one.
//
// The file is outside input. Every key and string reads back byte for byte as it was set
// (what XML cannot carry is stored hexadecimal); a stored integer beyond the range of int
// reads as the nearest end of the range, and one that is no number is left out, each with a
// log line. A file that cannot be parsed is set aside under a name no earlier copy holds
// ("settings.xml.damaged", then ".damaged-2", ...) and the game starts from empty settings;
// a file that cannot be read at all (permissions, an I/O error) is left as it is and the
// settings stay read-only for the run, so a later flush never replaces what it holds.
#pragma once

#include <map>
#include <string>
#include <string_view>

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
    // Adds `delta` to the stored integer (absent: 0), stopping at the ends of int's range
    // instead of wrapping, and returns the new value. Counters use this.
    int addInt(const std::string& key, int delta);
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setString(const std::string& key, const std::string& value);
    bool has(const std::string& key) const;

    // Writes every value to disk atomically. False, with a log line, when it cannot, and
    // always while the settings are read-only.
    bool flush();
    // The file's text for the values in memory: what flush() writes.
    std::string serialize() const;
    // Replaces the values in memory with those of a file's text (tests, fuzzing; open() reads
    // the file through it). False, with the values left empty and `error` set, when the text
    // is no settings file.
    bool parse(std::string_view text, std::string* error = nullptr);

    // True for the rest of the run once the file could not be read (see above).
    bool readOnly() const { return readOnly_; }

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
    bool readOnly_ = false;
};

}  // namespace qe
