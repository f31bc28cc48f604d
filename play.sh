#!/usr/bin/env bash
# Sets up, builds and starts the game: ./play.sh [game flags...]   (./play.sh --help lists them)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="$here/build"
# Warnings stay warnings here: a compiler newer or older than ours must not stop a player.
"$here/scripts/bootstrap.sh" "$build" -DQUORBLE_WARNINGS_AS_ERRORS=OFF
cmake --build "$build" --target quorble quorble_content -j"$(nproc)"
headless=0
for a in "$@"; do case "$a" in --headless | --help | -h) headless=1 ;; esac; done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here. Run the game headless instead, e.g.:"
  echo "  ./play.sh --headless --screenshot page.png --dump page.json"
  echo "(--script FILE plays input; docs/headless.md has the language)"
  exit 1
fi
exec "$build/entry/desktop/quorble" "$@"
