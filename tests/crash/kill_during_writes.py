#!/usr/bin/env python3
"""Kills the game at random moments while it writes its files, then checks what is left.

  kill_during_writes.py GAME ASSET_DIR WORK_DIR [--kills N] [--seed S]

Three rounds of N kills each (SIGKILL, no chance to clean up; the book round N / 2, as each of
its runs first opens a page):
  settings  the menu's music switch is tapped over and over, each tap a flush of a settings
            file that holds many stored values; after every kill the file must parse and hold
            every stored value, the switch either on or off, and nothing may be set aside as
            damaged.
  copy      the first launch copies the word list into the writable directory; after every
            kill the copy must be absent or byte for byte the shipped list.
  book      on the word book page a word is removed and put back over and over, each a write
            transaction of the word book; after every kill the book must pass SQLite's integrity
            check and hold every word as it was, but for at most the one removal in flight.
After every tenth kill, and at the end of each round, a launch that is not killed must show
the menu, exit 0 and leave the files whole with no temporary file behind.
Prints the seed and "N passed, N failed" for the two rounds; exits non-zero on a failure.
"""
import argparse
import hashlib
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

PADDING = 400  # stored values beside the switch, so one flush writes tens of kilobytes


def sha(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def stored_settings():
    entries = ['<string key="SPELL_KEY_IS_BGM_ON">on</string>',
               '<string key="SPELL_KEY_IS_EFFECT_ON">on</string>',
               '<int key="SPELL_KEY_HIGHSCORE3">37</int>']
    for i in range(PADDING):
        entries.append('<string key="KEEP_%03d">%s</string>' % (i, ("value %03d " % i) * 8))
    return '<?xml version="1.0" encoding="UTF-8"?>\n<settings>\n' + "\n".join(entries) + "\n</settings>\n"


def check_settings(data):
    """Empty when the settings file is the old or a new whole one, else what is wrong."""
    names = os.listdir(data)
    if any(".damaged" in n for n in names):
        return "a settings file was set aside as damaged"
    try:
        root = ET.parse(os.path.join(data, "settings.xml")).getroot()
    except (OSError, ET.ParseError) as error:
        return "settings.xml does not parse: %s" % error
    values = {e.get("key"): (e.text or "") for e in root}
    if values.get("SPELL_KEY_IS_BGM_ON") not in ("on", "off"):
        return "the music switch is %r" % values.get("SPELL_KEY_IS_BGM_ON")
    if values.get("SPELL_KEY_HIGHSCORE3") != "37":
        return "the stored best score is %r" % values.get("SPELL_KEY_HIGHSCORE3")
    for i in range(PADDING):
        if values.get("KEEP_%03d" % i) != ("value %03d " % i) * 8:
            return "stored value KEEP_%03d was lost" % i
    return ""


def check_copy(data, shipped_hash):
    path = os.path.join(data, "wordlist_1_0_0.db")
    if os.path.exists(path) and sha(path) != shipped_hash:
        return "the copied word list is neither absent nor the shipped one"
    return ""


def launch(game, assets, data, script=None, check_menu=True):
    """A launch that runs to its end; empty when it showed the menu and exited 0."""
    dump = os.path.join(os.path.dirname(data), "dump.json")
    args = [game, "--headless", "--assets", assets, "--data-dir", data, "--dump", dump]
    if script:
        args += ["--script", script]
    done = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    if done.returncode != 0:
        return "a launch exited %d: %s" % (done.returncode, done.stderr.decode(errors="replace")[-400:])
    if check_menu:
        with open(dump, encoding="utf-8") as f:
            if "SpellMenuPage" not in f.read():
                return "the launch after a kill shows no menu"
    leftovers = [n for n in os.listdir(data) if ".tmp." in n]
    if leftovers:
        return "temporary files stayed behind: %s" % leftovers
    return ""


def kill_at(args, delay):
    process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(delay)
    process.send_signal(signal.SIGKILL)
    process.wait()


def time_to(args, done):
    """Seconds from the start of `args` until `done()` holds (the run is then killed)."""
    start = time.monotonic()
    process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not done() and process.poll() is None and time.monotonic() - start < 60:
        time.sleep(0.001)
    elapsed = time.monotonic() - start
    process.kill()
    process.wait()
    return elapsed


def settings_round(game, assets, work, kills, rng):
    data = os.path.join(work, "settings-data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    with open(os.path.join(data, "settings.xml"), "w", encoding="utf-8") as f:
        f.write(stored_settings())
    # Tap the music switch, under the menu's title, on and off.
    script = os.path.join(work, "toggle.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("wait 1\n")
        for _ in range(401):
            f.write("tap 80 848\n")
    error = launch(game, assets, data, script, check_menu=False) or check_settings(data)
    # An odd number of taps: a run that is not killed leaves the switch off.
    if not error and ET.parse(os.path.join(data, "settings.xml")).getroot().find(
            "string[@key='SPELL_KEY_IS_BGM_ON']").text != "off":
        error = "the script's taps did not reach the music switch"
    if error:
        return "before any kill: " + error
    args = [game, "--headless", "--assets", assets, "--data-dir", data, "--script", script]
    mtime = os.stat(os.path.join(data, "settings.xml")).st_mtime_ns
    first = time_to(args, lambda: os.stat(os.path.join(data, "settings.xml")).st_mtime_ns != mtime)
    # From just before the first flush on, the script flushes once every two frames.
    for kill in range(1, kills + 1):
        kill_at(args, rng.uniform(first * 0.9, first + 0.4))
        error = check_settings(data)
        if not error and (kill % 10 == 0 or kill == kills):
            error = launch(game, assets, data) or check_settings(data)
        if error:
            return "after kill %d: %s" % (kill, error)
    return ""


def copy_round(game, assets, work, kills, rng):
    data = os.path.join(work, "copy-data")
    shipped = os.path.join(assets, "wordlist_1_0_0.db")
    shipped_hash = sha(shipped)
    copy = os.path.join(data, "wordlist_1_0_0.db")
    shutil.rmtree(data, ignore_errors=True)
    args = [game, "--headless", "--assets", assets, "--data-dir", data]
    window = time_to(args, lambda: os.path.exists(copy)) * 1.5
    for kill in range(1, kills + 1):
        # A whole copy is taken away again, so the next launch copies once more; a kill that
        # came first leaves its state to the next launch as it is.
        if os.path.exists(copy) and sha(copy) == shipped_hash and rng.random() < 0.8:
            os.remove(copy)
        kill_at(args, rng.uniform(0, window))
        error = check_copy(data, shipped_hash)
        if not error and (kill % 10 == 0 or kill == kills):
            error = launch(game, assets, data) or check_copy(data, shipped_hash)
            if not error and not os.path.exists(copy):
                error = "a launch that was not killed left no word list"
        if error:
            return "after kill %d: %s" % (kill, error)
    return ""


BOOK_WORDS = 24


def book_rows(path):
    """The word book's rows and its integrity verdict; None when it cannot be read. The
    connection may write: a kill mid-transaction leaves a hot journal, which the first
    connection rolls back, as the game's next launch does."""
    try:
        db = sqlite3.connect(path)
        try:
            verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
            rows = db.execute("SELECT * FROM words ORDER BY word").fetchall()
        finally:
            db.close()
    except sqlite3.Error as error:
        return None, str(error)
    return rows, verdict


def book_round(game, assets, work, kills, rng):
    data = os.path.join(work, "book-data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    book = os.path.join(data, "wordbook.db")
    shipped = sqlite3.connect(os.path.join(assets, "wordlist_1_0_0.db"))
    words = [row[0] for row in shipped.execute(
        "SELECT DISTINCT word FROM wordlist WHERE len = 4 ORDER BY word LIMIT ?", (BOOK_WORDS,))]
    shipped.close()
    db = sqlite3.connect(book)
    db.executescript(
        "CREATE TABLE words (word TEXT PRIMARY KEY, mode INTEGER NOT NULL, first_missed INTEGER NOT NULL,"
        " last_missed INTEGER NOT NULL, times_missed INTEGER NOT NULL, box INTEGER NOT NULL,"
        " due_day INTEGER NOT NULL, learned INTEGER NOT NULL) WITHOUT ROWID;"
        "CREATE TABLE scores (mode INTEGER NOT NULL, score INTEGER NOT NULL, played_at INTEGER NOT NULL);"
        "CREATE INDEX scores_by_mode ON scores (mode);"
        "CREATE TABLE play_days (day INTEGER PRIMARY KEY);"
        "PRAGMA user_version = 1;")
    db.executemany("INSERT INTO words VALUES (?, 3, ?, ?, ?, 1, 0, 0)",
                   [(w, 1000 + i, 2000 + i, 1 + i % 3) for i, w in enumerate(words)])
    db.commit()
    db.close()
    original, _ = book_rows(book)

    def check():
        names = os.listdir(data)
        if any(".damaged" in n for n in names):
            return "the word book was set aside as damaged"
        rows, verdict = book_rows(book)
        if rows is None:
            return "the word book cannot be read: %s" % verdict
        if verdict != "ok":
            return "the word book fails its integrity check: %s" % verdict
        if not set(rows) <= set(original) or len(rows) < len(original) - 1:
            return "the word book lost words: %d of %d left" % (len(rows), len(original))
        return ""

    # Open the word book page, then remove its first word and undo, over and over.
    script = os.path.join(work, "book.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("wait 1\nkeys b\nwait 1\n")
        for _ in range(200):
            f.write("tapnode picture=c/learn/learn_remove.png\nkey backspace\n")
    error = launch(game, assets, data, script, check_menu=False) or check()
    if not error and book_rows(book)[0] != original:
        error = "the script's removals and undos did not leave the book as it was"
    if error:
        return "before any kill: " + error
    def put_back_removed():
        # A kill between a removal and its undo leaves the word out; the next run starts whole.
        rows, _ = book_rows(book)
        missing = set(original) - set(rows or [])
        if missing:
            db = sqlite3.connect(book)
            db.executemany("INSERT INTO words VALUES (?, ?, ?, ?, ?, ?, ?, ?)", sorted(missing))
            db.commit()
            db.close()

    args = [game, "--headless", "--assets", assets, "--data-dir", data, "--script", script]
    mtime = os.stat(book).st_mtime_ns
    first = time_to(args, lambda: os.stat(book).st_mtime_ns != mtime)
    error = check()
    if error:
        return "after the timing run: " + error
    put_back_removed()
    for kill in range(1, kills + 1):
        kill_at(args, rng.uniform(first * 0.9, first + 0.4))
        error = check()
        if not error and (kill % 10 == 0 or kill == kills):
            error = launch(game, assets, data) or check()
        if error:
            return "after kill %d: %s" % (kill, error)
        put_back_removed()
    return ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("assets")
    parser.add_argument("work")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=None)
    options = parser.parse_args()
    seed = options.seed if options.seed is not None else random.SystemRandom().randrange(1 << 31)
    print("kill_during_writes: seed %d, %d kills a round" % (seed, options.kills), flush=True)
    rng = random.Random(seed)
    os.makedirs(options.work, exist_ok=True)
    os.environ.setdefault("SDL_VIDEODRIVER", "dummy")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    failed = 0
    rounds = (("settings", settings_round), ("copy", copy_round), ("book", book_round))
    for name, run in rounds:
        started = time.monotonic()
        kills = options.kills // 2 if name == "book" else options.kills
        error = run(options.game, options.assets, options.work, kills, rng)
        print("%s round: %s (%.1f s)" % (name, error or "%d kills, every file whole" % kills,
                                         time.monotonic() - started), flush=True)
        failed += bool(error)
    print("kill_during_writes: %d passed, %d failed" % (len(rounds) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
