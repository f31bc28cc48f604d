// Where the game's files are: the asset root (read-only files shipped with the game) and
// the writable directory (settings, the copied word list, logs).
//
// Asset paths are relative ("c/game2/game_btn_red.png"). An alias table in the asset root,
// "asset-aliases.txt" (lines "name<TAB>file"), maps names the game uses to the files the
// asset tree really holds, e.g. a ".mp3" name to the ".ogg" that was generated, or to an
// absolute path outside the tree (a font the system's font packages hold).
#pragma once

#include <string>
#include <unordered_map>

namespace qe {

class FileUtils {
public:
    static FileUtils& shared();

    // Sets the asset root and (re)reads its alias table.
    void setAssetRoot(const std::string& dir);
    const std::string& assetRoot() const { return assetRoot_; }

    // Sets the writable directory, creating it when missing. The stored form ends with '/'.
    void setWritableDir(const std::string& dir);
    // The writable directory, always ending with a separator; created on first use, so a
    // default that a flag replaces at start-up is never made.
    const std::string& writablePath() const;

    // The absolute path of an asset through the alias table; an absolute path comes back
    // as it is. Returns the path under the asset root even when no file is there.
    std::string fullPath(const std::string& path) const;
    // Whether a file exists: absolute paths as they are, relative ones as assets.
    bool exists(const std::string& path) const;
    // Reads a file whole (absolute, or an asset). False, with a log line, when it cannot.
    bool readWhole(const std::string& path, std::string& out) const;
    // Reads at most `maxBytes` of the file at `fullPath` (no alias, no asset root) into `out`;
    // false, without a log line, when it cannot be opened or read. Plain system calls: no C++
    // stream, whose first use sets up the C++ library's locales (half a MiB of its pages).
    static bool readFile(const std::string& fullPath, std::string& out,
                         std::size_t maxBytes = static_cast<std::size_t>(-1));

    // The defaults, by the app's identity (base/AppIdentity.h): <prefix>ASSETS or the
    // built-in asset directory; <prefix>DATA_DIR or $XDG_DATA_HOME/<data folder>, else
    // ~/.local/share/<data folder>.
    static std::string defaultAssetRoot();
    static std::string defaultWritableDir();
    // Where the log goes: $XDG_STATE_HOME/<data folder>, else ~/.local/state/<data folder>,
    // ending with a separator; not created here.
    static std::string defaultStateDir();
    // The base directory an XDG variable names (XDG_DATA_HOME, ...), else `underHome` in
    // $HOME ("/.local/share"). A relative value is ignored, as the XDG rules say. Empty when
    // neither gives an absolute directory.
    static std::string xdgBaseDir(const char* variable, const char* underHome);

private:
    FileUtils();
    void loadAliases();

    std::string assetRoot_;
    std::string writablePath_;
    mutable bool writableMade_ = false;
    std::unordered_map<std::string, std::string> aliases_;
};

}  // namespace qe
