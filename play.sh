#!/usr/bin/env bash
# Sets up, builds and starts the game: ./play.sh [game flags...]   (./play.sh --help lists them)
# The player's tree is build-play/: only the game, its content and what installing and
# packaging it need (no tests, no benchmarks), with its own settings, so ./test.sh's tree
# (build/) and this one never rebuild each other.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="$here/build-play"
# Warnings stay warnings here: a compiler newer or older than ours must not stop a player.
"$here/scripts/bootstrap.sh" --player "$build" -DQUORBLE_WARNINGS_AS_ERRORS=OFF
cmake --build "$build" -j"$(nproc)"
window=1
for a in "$@"; do
  case "$a" in
    --) break ;;
    --headless | --help | -h | --version) window=0 ;;
  esac
done
if [ $window -eq 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here. Run the game headless instead, e.g.:"
  echo "  ./play.sh --headless --screenshot page.png --dump page.json"
  echo "(--script FILE plays input; docs/headless.md has the language)"
  exit 1
fi
exec "$build/entry/desktop/quorble" "$@"
