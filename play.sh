#!/usr/bin/env bash
# Sets up, builds and starts the game: ./play.sh [game flags...]   (./play.sh --help lists them)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="$here/build"
"$here/scripts/bootstrap.sh" "$build"
cmake --build "$build" --target quorble quorble_content -j"$(nproc)"
headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here. Run the game headless instead, e.g.:"
  echo "  ./play.sh --headless --script tests/e2e/menu_tour.txt --screenshot menu.png"
  exit 1
fi
exec "$build/entry/desktop/quorble" "$@"
