#!/usr/bin/env bash
# Plays one script on the real binary, headless, in a fresh data directory holding the word
# list WORDS_SQL (the game keeps a list it finds there), and checks that each dump the
# script wrote holds the texts it should.
#   run_timed.sh BINARY ASSETS WORDS_SQL SCRIPT LANG OUT_DIR [DUMP=TEXT ...]
# The screenshots the script takes stay in OUT_DIR for a person to look at.
set -u
binary=$1 assets=$2 words=$3 script=$4 lang=$5 out=$6
shift 6
rm -rf "$out"
mkdir -p "$out/data"
cd "$out" || exit 1
sqlite3 "$out/data/wordlist_1_0_0.db" < "$words" || exit 1
"$binary" --headless --seed 7 --lang "$lang" --data-dir "$out/data" --assets "$assets" --script "$script" \
    > run.log 2>&1
status=$?
if [ "$status" -ne 0 ]; then
    echo "the run ended with status $status; see $out/run.log"
    exit 1
fi
failed=0
for check in "$@"; do
    dump=${check%%=*}
    text=${check#*=}
    if ! grep -qF -- "$text" "$dump"; then
        echo "$dump does not hold $text"
        failed=1
    fi
done
exit $failed
