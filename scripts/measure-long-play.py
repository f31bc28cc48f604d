#!/usr/bin/env python3
"""Peak resident memory of one headless game process after a few games and after many, per
mode: memory that grows with play shows as the difference.

For each mode it writes a script of N rounds (start the mode with the menu's digit key, let
the clock run out, back to the menu), runs the game headless on a fresh data folder, and
reads the process's peak resident size (getrusage of the child). Prints one line per mode
with the figures for each N and the growth between the first and the last.

With --window the same scripts play in a real window on a private X server (Xvfb, as
scripts/measure-desktop.py runs it), the game's default window on its 1280x1024 screen, with
the music and the sound effects off as there: every frame is drawn and shown in the window,
in game time, so a thousand games take minutes.

Usage: scripts/measure-long-play.py [--binary build/entry/desktop/quorble] [--games 10 1000]
                                    [--modes classic timed test] [--window]
"""

import argparse
import os
import resource
import subprocess
import sys
import tempfile

import xserver

# The settings a window run starts from: no music, no effects (no sound device needed).
SOUND_OFF = """<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <string key="SPELL_KEY_IS_BGM_ON">off</string>
    <string key="SPELL_KEY_IS_EFFECT_ON">off</string>
</settings>
"""

# mode: the menu's digit key, seconds to its result page and beyond, extra flags
MODES = {
    "classic": ("1", 155, []),
    "timed": ("4", 95, []),
    "test": ("6", 205, ["--lang", "zh"]),  # the test modes are on the Chinese menu
}


def peak_mib(binary, mode, games, folder, display=None):
    key, seconds, flags = MODES[mode]
    script = os.path.join(folder, f"{mode}-{games}.txt")
    with open(script, "w") as f:
        f.write("wait 1\n")
        for _ in range(games):
            f.write(f"keys {key}\nwait {seconds}\nkey back\nwait 2\n")
    data = os.path.join(folder, f"data-{mode}-{games}")
    os.makedirs(data)
    env = None
    where = ["--headless"]
    if display:
        where = []
        with open(os.path.join(data, "settings.xml"), "w") as f:
            f.write(SOUND_OFF)
        env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(data, "config"),
                   XDG_DATA_HOME=os.path.join(data, "share"), XDG_CACHE_HOME=os.path.join(data, "cache"))
        env.pop("WAYLAND_DISPLAY", None)
    proc = subprocess.Popen([binary, *where, "--seed", "3", *flags, "--data-dir", data, "--script", script],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{mode}, {games} games: the run failed")
    return usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/entry/desktop/quorble")
    parser.add_argument("--games", type=int, nargs="+", default=[10, 1000])
    parser.add_argument("--modes", nargs="+", choices=sorted(MODES), default=["classic", "timed", "test"])
    parser.add_argument("--window", action="store_true", help="play in a window on a private X server")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    server, display = None, None
    if args.window:
        server, display = xserver.start_xvfb(range(140, 180))
        if not server:
            sys.exit("cannot start Xvfb on a free display (scripts/bootstrap.sh installs it)")
    where = "in a window" if display else "headless"
    try:
        with tempfile.TemporaryDirectory() as folder:
            for mode in args.modes:
                peaks = [peak_mib(binary, mode, games, folder, display) for games in args.games]
                figures = ", ".join(f"{games} games {peak:.1f} MiB" for games, peak in zip(args.games, peaks))
                print(f"{mode} ({where}): peak resident {figures}; growth {peaks[-1] - peaks[0]:+.1f} MiB",
                      flush=True)
    finally:
        if server:
            xserver.stop_xvfb(server)


if __name__ == "__main__":
    main()
