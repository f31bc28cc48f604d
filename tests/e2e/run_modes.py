#!/usr/bin/env python3
"""One headless run of the real game per mode: from the menu into the game, through to its
result page when the time runs out, and back to the menu, checking the dump at each stop.

  run_modes.py GAME ASSET_DIR WORK_DIR

Each stop's dump must show the expected page (its game class) and, on the result page, the
score; the run must exit 0. Prints one line per mode and "N passed, N failed".
"""
import json
import os
import shutil
import subprocess
import sys

# To reach the test buttons and the leaderboard the sheet is scrolled by a drag on the title.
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
    ("leaderboard", SCROLL + "tapnode picture=c/menu/menu_btn_lb.png\n", "SpellLeaderboardPage", 1, None),
]


def facts(path):
    """The game classes and the visible texts of a dump."""
    with open(path, encoding="utf-8") as f:
        root = json.load(f)
    classes, texts = set(), []

    def walk(node):
        if node.get("gameClass"):
            classes.add(node["gameClass"])
        if node.get("visible", True):
            if node.get("text"):
                texts.append(node["text"])
            for child in node.get("children", []):
                walk(child)

    walk(root)
    return classes, texts


def run_mode(game, assets, work, name, start, page, seconds, result):
    folder = os.path.join(work, name.replace(" ", "-"))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    stops = [("menu", "SpellMenuPage")]
    script = "wait 2\ndump menu.json\n" + start + "wait 2\ndump game.json\n"
    stops.append(("game", page))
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
        classes, texts = facts(os.path.join(folder, stop + ".json"))
        if expected not in classes:
            return "at the %s stop the page is %s, not %s" % (stop, sorted(classes), expected)
        if stop == "menu" and not any(t.isdigit() for t in texts):
            return "the menu shows no best score"
        if stop == "result" and not any(t.strip().isdigit() for t in texts):
            return "the result page shows no score (texts: %s)" % texts[:12]
    return ""


def main():
    game, assets, work = sys.argv[1:4]
    os.environ.setdefault("SDL_VIDEODRIVER", "dummy")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    failed = 0
    for mode in MODES:
        error = run_mode(game, assets, work, *mode)
        print("%-18s %s" % (mode[0], error or "menu -> %s -> back to the menu" % " -> ".join(
            p for p in mode[2:5:2] if p)), flush=True)
        failed += bool(error)
    print("run_modes: %d passed, %d failed" % (len(MODES) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
