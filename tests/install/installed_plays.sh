#!/usr/bin/env bash
# installed_plays.sh STAGE SCRIPT: the installed binary, started from an unrelated working
# directory with no asset flag, finds its installed assets and plays SCRIPT headless.
set -euo pipefail
stage=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
env -u QUORBLE_ASSETS SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$stage/bin/quorble" --headless --seed 3 --lang en --data-dir "$work/data" \
  --script "$script" --screenshot "$work/shot.png" --dump "$work/dump.json"
grep -q "assets in $stage/share/quorble/assets" "$work/data/quorble.log" ||
  { echo "the installed binary did not read the installed assets:"; grep "assets in" "$work/data/quorble.log"; exit 1; }
# The script ends in a classic game: its page and its letter tiles are in the dump.
grep -q '"gameClass": *"SpellGamePage"' "$work/dump.json" || { echo "no classic game page in the dump"; exit 1; }
grep -q '"gameClass": *"SpellLetterButton"' "$work/dump.json" || { echo "no letter tiles in the dump"; exit 1; }
# The screenshot is a whole PNG of the page, not an empty or blank file.
python3 - "$work/shot.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
width, height = struct.unpack('>II', data[16:24])
assert (width, height) == (640, 1136), f'unexpected size {width}x{height}'
# Enough compressed picture data that the page is more than one flat colour.
idat = b''.join(data[i + 8:i + 8 + struct.unpack('>I', data[i:i + 4])[0]]
                for i in range(8, len(data)) if data[i + 4:i + 8] == b'IDAT')
assert len(zlib.decompress(idat)) == height * (width * 4 + 1), 'picture data incomplete'
assert len(idat) > 20000, 'the page looks blank'
PY
echo "installed binary played from $work"
