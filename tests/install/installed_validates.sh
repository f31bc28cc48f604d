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
grep -q "<svg" "$stage/share/icons/hicolor/scalable/apps/$id.svg" || { echo "no scalable icon"; exit 1; }
# The manual page carries the release's date.
zcat "$stage/share/man/man6/quorble.6.gz" | grep -Eq '^\.TH QUORBLE 6 "[0-9]{4}\\-[0-9]{2}\\-[0-9]{2}"' ||
  { echo "the manual page has no date:"; zcat "$stage/share/man/man6/quorble.6.gz" | head -n1; exit 1; }
test -s "$stage/share/doc/quorble/changelog.gz"
# The copyright file names the project's licence and every shipped work's, each with its text.
copyright="$stage/share/doc/quorble/copyright"
for licence in Expat MIT SCOWL OFL-1.1; do
  grep -q "^License: $licence$" "$copyright" || { echo "no stand-alone $licence text in the copyright file"; exit 1; }
done
grep -q "^License: Expat$" "$copyright" && ! grep -qi "proprietary" "$copyright" ||
  { echo "the copyright file still says proprietary"; exit 1; }
grep -q "<project_license>MIT</project_license>" "$stage/share/metainfo/$id.metainfo.xml"
grep -q "<screenshot" "$stage/share/metainfo/$id.metainfo.xml" || { echo "no screenshots in the metadata"; exit 1; }
# How to play, the keys and the settings travel with the game.
for doc in README.md docs/playing.md docs/settings.md docs/headless.md; do
  test -s "$stage/share/doc/quorble/$doc" || { echo "missing documentation $doc"; exit 1; }
done
test -s "$stage/share/quorble/assets/wordlist_1_0_0.db"
test ! -e "$stage/share/quorble/assets/icons"
echo "desktop entry, metainfo, icons, manual, documentation and licences are in place"
