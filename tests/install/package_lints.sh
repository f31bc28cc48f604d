#!/usr/bin/env bash
# package_lints.sh BUILD OUT: the Debian package builds from the install rules and follows
# Debian's rules for a game: the binary in /usr/games, the long description wrapped as
# control files want it (every line under 80 columns), the linked libraries and the font
# packages it reads in place as dependencies (no copy of their fonts inside), the libraries
# it opens only when needed as recommendations, a homepage; and lintian, shown everything
# (info and pedantic tags too), finds no error and no warning.
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/quorble_*.deb)
long=$(dpkg-deb -f "$deb" Description | awk 'length > 79')
if [ -n "$long" ]; then
  echo "description lines of 80 columns or more:"
  echo "$long"
  exit 1
fi
has() { # has FIELD PACKAGE: the control field names the package
  dpkg-deb -f "$deb" "$1" | tr ',' '\n' | grep -q "^ *$2\b" ||
    { echo "$1 does not name $2: $(dpkg-deb -f "$deb" "$1")"; exit 1; }
}
for needed in libsdl2-2.0-0 fonts-comfortaa fonts-bebas-neue fonts-wqy-microhei fonts-dejavu-core; do
  has Depends "$needed"
done
for wanted in libcurl4 libespeak-ng1 espeak-ng-data; do
  has Recommends "$wanted"
  if dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -q "^ *$wanted\b"; then
    echo "$wanted is a hard dependency; the game plays without it"
    exit 1
  fi
done
[ -n "$(dpkg-deb -f "$deb" Homepage)" ] || { echo "no Homepage"; exit 1; }
contents=$(dpkg-deb -c "$deb")
grep -q " \./usr/games/quorble$" <<<"$contents" || { echo "the game is not in /usr/games:"; grep quorble$ <<<"$contents"; exit 1; }
grep -q "\./usr/share/icons/hicolor/scalable/apps/org.quorble.Quorble.svg$" <<<"$contents" ||
  { echo "no scalable icon"; exit 1; }
grep -q "\./usr/share/doc/quorble/docs/playing.md$" <<<"$contents" || { echo "no user documentation"; exit 1; }
if grep -E "\.(ttf|ttc)$|Comfortaa|BebasNeue|wqy|DejaVu" <<<"$contents"; then
  echo "the package holds copies of fonts that Debian's font packages ship"
  exit 1
fi
status=0
lintian --fail-on error,warning --display-info --pedantic "$deb" || status=$?
[ "$status" -eq 0 ] || { echo "lintian failed (status $status): its tags are above"; exit "$status"; }
echo "the package is built as a Debian game, and lintian finds no error and no warning"
