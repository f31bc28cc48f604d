#!/usr/bin/env python3
"""Two real games started together on one fresh data folder, round after round.

  two_games_at_once.py GAME ASSET_DIR WORK_DIR [--rounds N] [--seed S]

Each round makes a fresh data folder and starts two headless classic games on it: every other
round both at once (their leaderboard opens and submissions meet), the others the second 0 to
40 ms after the first (it meets the first one's copy of the word list). Each plays a three-letter game to its end, which submits its score
to the local leaderboard. Afterwards both must have exited 0 and played a word of the list,
the board must hold both scores, and nothing may have been set aside as damaged or left as a
temporary file. Prints the seed, the rounds and the scores kept and lost; exits non-zero when
a round failed.
"""
import argparse
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import time

SCRIPT = "wait 0.5\ntapnode picture=c/menu/menu_3l_en.png\nwait 9\nquit\n"


def run_round(game, assets, work, delay):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    script = os.path.join(work, "game.txt")
    with open(script, "w") as f:
        f.write(SCRIPT)
    args = [game, "--headless", "--assets", assets, "--data-dir", data, "--script", script]
    first = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    time.sleep(delay)
    second = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    problems = []
    for name, game_process in (("first", first), ("second", second)):
        out, err = game_process.communicate(timeout=120)
        if game_process.returncode != 0:
            problems.append("the %s game exited %d: %s" % (name, game_process.returncode,
                                                          err.decode(errors="replace")[-300:]))
        if b"used word:" not in out or b"used word:;" in out:
            problems.append("the %s game played no word of the list" % name)
    names = os.listdir(data)
    problems += ["left behind: " + n for n in names if ".damaged" in n or ".tmp" in n]
    kept = 0
    try:
        db = sqlite3.connect(os.path.join(data, "leaderboards.db"))
        kept = db.execute("SELECT count(*) FROM scores WHERE board = 'spell_three_letter_words'").fetchone()[0]
        db.close()
    except sqlite3.Error as error:
        problems.append("the board cannot be read: %s" % error)
    if kept != 2:
        problems.append("the board holds %d of the 2 scores" % kept)
    return kept, problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("assets")
    parser.add_argument("work")
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--seed", type=int, default=None)
    options = parser.parse_args()
    seed = options.seed if options.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    os.makedirs(options.work, exist_ok=True)
    print("seed %d" % seed)
    failed, kept_total = 0, 0
    for n in range(options.rounds):
        delay = 0.0 if n % 2 == 0 else rng.uniform(0, 0.04)
        kept, problems = run_round(options.game, options.assets, options.work, delay)
        kept_total += kept
        if problems:
            failed += 1
            print("round %d: %s" % (n + 1, "; ".join(problems)))
    print("%d rounds, %d failed; %d scores kept, %d lost" % (options.rounds, failed, kept_total,
                                                             2 * options.rounds - kept_total))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
