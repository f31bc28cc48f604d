// Stored settings: integers and strings by key, kept in "settings.xml" in the writable
// directory. An absent key reads 0 or the empty string. flush() writes through a temporary
// file and a rename, so the file on disk is always either the old or the new one.
//
// Other processes of the game may share the file (a headless run beside a window). A flush
// takes an advisory lock (flock) on the file's folder, reads the file again and
// writes what it holds with this process's changes since its last flush on top: a value set
// replaces the stored one, addInt() adds its sum to the stored integer, raiseInt() keeps the
// larger. So no value another process has stored is lost to this one's flush, and after the
// flush this process reads what the other stored too. (A whole-file rewrite under the lock
// alone would still put back every value this process read at its start.)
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
    // instead of wrapping, and returns the new value. Counters use this: the flush adds the
    // sum of this process's deltas to what the file holds then.
    int addInt(const std::string& key, int delta);
    // Stores `value` unless the integer is larger already; the flush keeps the larger of it and
    // what the file holds then. Best scores use this. Returns the value now held.
    int raiseInt(const std::string& key, int value);
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setString(const std::string& key, const std::string& value);
    bool has(const std::string& key) const;

    // Writes the changes since the last flush into the file as it is now, atomically, and reads
    // back the merged values (above). False, with a log line, when it cannot, and always while
    // the settings are read-only; the changes are then kept for the next flush.
    bool flush();
    // The file's text for the values in memory.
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
    using Values = std::map<std::string, Value>;
    // What this process did to a key since its last flush.
    struct Change {
        enum Kind { Set, Add, Raise } kind = Set;
        long long delta = 0;  // Add: the sum of the deltas
    };
    bool parseInto(std::string_view text, Values& into, std::string* error) const;
    static std::string serialize(const Values& values);
    // The values to write: the file's as it is now with this process's changes on top.
    bool merged(Values& out);

    std::string path_;
    Values values_;
    std::map<std::string, Change> changes_;
    bool loaded_ = false;
    bool readOnly_ = false;
};

}  // namespace qe
