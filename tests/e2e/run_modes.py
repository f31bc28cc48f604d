#!/usr/bin/env python3
"""One headless run of the real game per mode: from the menu into the game, through to its
result page when the time runs out, and back to the menu, checking the dump at each stop.

  run_modes.py GAME ASSET_DIR WORK_DIR

Each stop's dump must show the expected page (its game class) and, on the result page, the
score; every letter tile a stop shows on a game page must be drawn at full scale, since each
stop comes after the word's tiles have had their time to grow in; the run must exit 0. Prints
one line per mode and "N passed, N failed".

One more classic run plays right words on the small word list of the end-to-end runs (so the
words of its seed do not change with the shipped list), each typed as soon as it is dealt,
while its tiles still grow in, with a stop once the next word's tiles have had their time.
"""
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WORDS = os.path.join(HERE, "timed_words.sql")
TILES = ("SpellLetterButton", "TimedLetterButton")
GAME_PAGES = ("SpellGamePage", "SpellTimedPage", "SpellTestPage")

# Seed 7 deals these three-letter words from the small list, in this order.
RIGHT_WORDS = ["map", "pen", "hat", "cup", "egg", "dog"]


def right_words_play():
    """Each word typed 1.5 s after the one before (the next word is dealt 1.2 s after a right
    word, so its tiles are still growing in), a stop after the fourth and the sixth once the
    tiles have had their time; then the countdown of the seventh word runs out. Gives the
    script, its stops and the score the result page shows."""
    play = ""
    for i, word in enumerate(RIGHT_WORDS, 1):
        play += "type %s\nwait 1.5\n" % word
        if i in (4, 6):
            play += "wait 1\ndump dealt%d.json\n" % i
    return play, ["dealt4", "dealt6"], str(len(RIGHT_WORDS))


# To reach the test buttons the sheet is scrolled by a drag on the title.
SCROLL = "drag 160 850 160 1130 0.5\nwait 1\n"

MODES = [
    # name, how to start it from the menu, the game page, seconds to its end, the result page;
    # the test modes are offered on the Chinese menu only.
    ("classic 3 letters", "tapnode picture=c/menu/menu_3l_en.png\n", "SpellGamePage", 150, "SpellScorePage"),
    ("classic 5 letters", "tapnode picture=c/menu/menu_5l_en.png\n", "SpellGamePage", 150, "SpellScorePage"),
    ("timed 90 seconds", "tapnode picture=c/menu/menu_timed_90_en.png\n", "SpellTimedPage", 100,
     "SpellTimedScorePage"),
    ("timed 180 seconds", "tapnode picture=c/menu/menu_timed_180_en.png\n", "SpellTimedPage", 190,
     "SpellTimedScorePage"),
    ("test easy", SCROLL + SCROLL + "tapnode picture=c/menu/menu_test_easy.png\n", "SpellTestPage", 200,
     "SpellTestScorePage"),
    ("test hard", SCROLL + SCROLL + "tapnode picture=c/menu/menu_test_hard.png\n", "SpellTestPage", 200,
     "SpellTestScorePage"),
    ("leaderboard", "tapnode picture=c/menu/menu_btn_lb.png\n", "SpellLeaderboardPage", 1, None),
    ("listen and spell", "keys d\n", "SpellDictationPage", 20, "SpellTestScorePage"),
    ("word book", "keys b\n", "SpellWordBookPage", 1, None),
    ("progress", "keys p\n", "SpellProgressPage", 1, None),
    ("classic right words", "keys 1\n", "SpellGamePage", 12, "SpellScorePage", right_words_play()),
]


def facts(path):
    """The game classes, the visible texts of a dump, and its shown letter tiles drawn at
    other than full scale (as "letter at scale [x, y]")."""
    with open(path, encoding="utf-8") as f:
        root = json.load(f)
    classes, texts, shrunk = set(), [], []

    def first_text(node):
        if node.get("text"):
            return node["text"]
        return next((t for t in map(first_text, node.get("children", [])) if t), "")

    def walk(node):
        if node.get("gameClass"):
            classes.add(node["gameClass"])
        if node.get("visible", True):
            if node.get("text"):
                texts.append(node["text"])
            if node.get("gameClass") in TILES and node.get("scale") != [1, 1]:
                shrunk.append("%s at scale %s" % (first_text(node), node.get("scale")))
            for child in node.get("children", []):
                walk(child)

    walk(root)
    return classes, texts, shrunk


def run_mode(game, assets, work, name, start, page, seconds, result, play=None):
    folder = os.path.join(work, name.replace(" ", "-"))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "data"))
    stops = [("menu", "SpellMenuPage")]
    script = "wait 2\ndump menu.json\n" + start + "wait 2\ndump game.json\n"
    stops.append(("game", page))
    if play:
        # The game keeps a word list it finds in its data folder.
        with open(WORDS, encoding="utf-8") as f:
            subprocess.run(["sqlite3", os.path.join(folder, "data", "wordlist_1_0_0.db")], stdin=f, check=True)
        script += play[0]
        stops += [(stop, page) for stop in play[1]]
    if result:
        script += "wait %d\ndump result.json\nshot result.png\n" % seconds
        stops.append(("result", result))
    script += "key back\nwait 2\ndump back.json\n"
    stops.append(("back", "SpellMenuPage"))
    with open(os.path.join(folder, "script.txt"), "w", encoding="utf-8") as f:
        f.write(script)
    lang = "zh" if name.startswith("test") else "en"
    done = subprocess.run([game, "--headless", "--seed", "7", "--lang", lang, "--assets", assets, "--data-dir",
                           os.path.join(folder, "data"), "--script", "script.txt"],
                          cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
    if done.returncode != 0:
        return "exit status %d: %s" % (done.returncode, done.stdout.decode(errors="replace")[-600:])
    for stop, expected in stops:
        classes, texts, shrunk = facts(os.path.join(folder, stop + ".json"))
        if expected not in classes:
            return "at the %s stop the page is %s, not %s" % (stop, sorted(classes), expected)
        if expected in GAME_PAGES and shrunk:
            return "at the %s stop tiles are not at full scale: %s" % (stop, ", ".join(shrunk))
        if stop == "menu" and not any(t.isdigit() for t in texts):
            return "the menu shows no best score"
        if stop == "result" and not any(t.strip().isdigit() for t in texts):
            return "the result page shows no score (texts: %s)" % texts[:12]
        if stop == "result" and play and play[2] not in texts:
            return "the result page does not show the score %s (texts: %s)" % (play[2], texts[:12])
    return ""


def main():
    game, assets, work = sys.argv[1:4]
    os.environ.setdefault("SDL_VIDEODRIVER", "dummy")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    failed = 0
    for mode in MODES:
        error = run_mode(game, assets, work, *mode)
        print("%-20s %s" % (mode[0], error or "menu -> %s -> back to the menu" % " -> ".join(
            p for p in mode[2:5:2] if p)), flush=True)
        failed += bool(error)
    print("run_modes: %d passed, %d failed" % (len(MODES) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
