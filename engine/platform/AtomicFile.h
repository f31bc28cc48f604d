// Writing a file whole or not at all.
//
// The bytes go to a new temporary file beside the target ("<target>.tmp.<process id>.XXXXXX");
// it is flushed, checked, synced to the disk and only then renamed over the target (and the
// directory synced), so a full disk, an I/O error or a kill at any moment leaves either the
// old file or the new one, never a part. A failure removes the temporary file, keeps the old file and returns
// false with one log line that names the target and the reason.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace qe {

// Writes `bytes` as the new content of `path`.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// The same for a writer that produces the content itself: `fill` writes to the open
// temporary file and returns false when it could not (its own log line says why).
bool writeFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& fill);

// Removes the temporary files that writes of `path` left when their process was killed
// midway. A temporary file carries its process's id, so the files of a process that still
// runs (another instance writing the same file) are left alone; one without an id (an earlier
// build's) only once it is a minute old.
void removeStaleTemporaries(const std::string& path);

}  // namespace qe
