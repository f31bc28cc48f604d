#include "InstallLayout.h"

#include <filesystem>
#include <system_error>

#ifndef QUORBLE_INSTALLED_ASSETS_FROM_BINDIR
#define QUORBLE_INSTALLED_ASSETS_FROM_BINDIR "../share/quorble/assets"
#endif

namespace fs = std::filesystem;

std::string installedAssetRootFor(const std::string& executable) {
    std::error_code error;
    const fs::path root =
        (fs::path(executable).parent_path() / QUORBLE_INSTALLED_ASSETS_FROM_BINDIR).lexically_normal();
    // The alias table is written last into a whole asset tree: without it this is no tree.
    if (!fs::is_regular_file(root / "asset-aliases.txt", error))
        return {};
    return root.string();
}

std::string installedAssetRoot() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : installedAssetRootFor(self.string());
}
