#!/usr/bin/env bash
# installed_validates.sh STAGE: the installed desktop entry and AppStream metadata pass the
# freedesktop.org validators; the icon they name is installed in the hicolor theme.
set -euo pipefail
stage=$1
id=org.quorble.Quorble
desktop-file-validate "$stage/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic --explain "$stage/share/metainfo/$id.metainfo.xml"
for size in 16 22 24 32 48 64 128 256 512; do
  test -s "$stage/share/icons/hicolor/${size}x${size}/apps/$id.png" || { echo "missing ${size}px icon"; exit 1; }
done
test -s "$stage/share/man/man6/quorble.6.gz"
test -s "$stage/share/doc/quorble/copyright"
test -s "$stage/share/doc/quorble/changelog.gz"
test -s "$stage/share/quorble/assets/wordlist_1_0_0.db"
test ! -e "$stage/share/quorble/assets/icons"
echo "desktop entry, metainfo, icons, manual and licences are in place"
