#!/usr/bin/env bash
# package_lints.sh BUILD OUT: the Debian package builds from the install rules, its long
# description is wrapped as Debian's control files want it (every line under 80 columns),
# it depends on the libraries the game opens at run time (no link names them), and lintian reports nothing but the tags the project keeps on purpose (below).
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
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libcurl4 libespeak-ng1 espeak-ng-data libsdl2-2.0-0; do
  if ! printf '%s\n' "$depends" | tr ',' '\n' | grep -q "^ *$needed\b"; then
    echo "the package does not depend on $needed: $depends"
    exit 1
  fi
done
# Kept: the contact is a placeholder until the project has a public address (a setting of
# the build, QUORBLE_PACKAGE_CONTACT); the binary goes to bin/, which a per-user install
# (--prefix ~/.local) has on its path, where games/ is not; the fonts are copied into the
# asset tree, so the game reads them the same way from a build tree and an install.
status=0
report=$(lintian --fail-on error,warning \
  --suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog,package-section-games-but-contains-no-game,duplicate-font-file \
  "$deb" 2>&1) || status=$?
printf '%s\n' "$report" | grep -v "root privileges" || true
[ "$status" -eq 0 ] || exit "$status"
echo "the package is built, its description wrapped, and lintian is content"
