#!/usr/bin/env python3
"""Notes, and later compares, what the game's folders under the player's real home hold.

  real_home.py snapshot FILE   writes the list of files (path, size, change time) to FILE
  real_home.py check FILE      fails, naming each difference, when the folders changed since

The real home and XDG folders come from QUORBLE_TEST_REAL_HOME and QUORBLE_TEST_REAL_XDG_*,
which the test set-up keeps before it points HOME and the XDG folders into the build tree.
The folders watched are those the game and its engine write: the data, configuration, state
and cache folders named after the game and after the engine.
"""
import os
import sys

NAMES = ("quorble", "qengine")


def watched():
    home = os.environ.get("QUORBLE_TEST_REAL_HOME", "")
    bases = {
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
    }
    folders = set()
    for var, default in bases.items():
        for base in {os.environ.get("QUORBLE_TEST_REAL_" + var) or default, default}:
            if home or os.path.isabs(base):
                folders.update(os.path.join(base, name) for name in NAMES)
    return sorted(folders)


def listing():
    lines = []
    for folder in watched():
        if not os.path.lexists(folder):
            continue
        for root, dirs, files in os.walk(folder):
            for name in sorted(dirs + files):
                path = os.path.join(root, name)
                try:
                    st = os.lstat(path)
                except OSError:
                    continue
                lines.append("%s\t%d\t%d" % (path, st.st_size, st.st_ctime_ns))
        lines.append("%s\t(folder)" % folder)
    return lines


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("snapshot", "check"):
        sys.exit(__doc__)
    if sys.argv[1] == "snapshot":
        with open(sys.argv[2], "w", encoding="utf-8") as f:
            f.write("\n".join(listing()) + "\n")
        return 0
    with open(sys.argv[2], encoding="utf-8") as f:
        before = set(line for line in f.read().splitlines() if line)
    now = set(listing())
    changed = sorted(now - before)
    gone = sorted(before - now)
    for line in changed:
        print("written during the tests: " + line.split("\t")[0])
    for line in gone:
        print("changed or removed during the tests: " + line.split("\t")[0])
    print("watched: " + ", ".join(watched()))
    return 1 if changed or gone else 0


if __name__ == "__main__":
    sys.exit(main())
