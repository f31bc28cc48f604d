#!/usr/bin/env python3
"""Peak resident memory of one game process after a few games and after many, per mode:
memory that grows with play shows as the difference.

For each mode it writes a script of N rounds (start the mode with the menu's digit key, let
the clock run out, back to the menu) and runs the game on a fresh data folder that one
launch before has set up, as a returning player's is: the word list copied and checked. So
the first launch's copy and full check, whose passing memory would set the peak of a short
run, is left out, and the peak is that of play. It reads the process's peak resident size
(getrusage of the child). Each count of games runs --runs times, the counts in turn (10,
1000, 10, 1000, ...), up to --jobs processes at once; one line per mode gives, for each
count, the median peak and the spread (lowest to highest), and the growth between the
medians of the first count and the last.

With --window the same scripts play in a real window on a private X server (Xvfb, as
scripts/measure-desktop.py runs it), the game's default window on its 1280x1024 screen:
every frame is drawn and shown in the window, in game time, so a thousand games take
minutes. The sound is on, as a new player has it, through SDL's dummy audio driver (no
sound device needed): every result page speaks its word, so the speech library starts in
the first game of every run, as it does headless, not at some later game of the long run
only. --sound-off plays with the music and the effects switched off instead.

Usage: scripts/measure-long-play.py [--binary build/entry/desktop/quorble] [--games 10 1000]
                                    [--modes classic timed test] [--window] [--sound-off]
                                    [--runs 1] [--jobs 1]
"""

import argparse
import concurrent.futures
import os
import statistics
import subprocess
import sys
import tempfile

import xserver

# The settings of --sound-off: no music, no effects.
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


def write_script(folder, mode, games):
    key, seconds, _ = MODES[mode]
    script = os.path.join(folder, f"{mode}-{games}.txt")
    with open(script, "w") as f:
        f.write("wait 1\n")
        for _ in range(games):
            f.write(f"keys {key}\nwait {seconds}\nkey back\nwait 2\n")
    return script


def peak_mib(binary, mode, games, script, folder, run, display=None, sound=True):
    flags = MODES[mode][2]
    data = os.path.join(folder, f"data-{mode}-{games}-{run}")
    os.makedirs(data)
    if not sound:
        with open(os.path.join(data, "settings.xml"), "w") as f:
            f.write(SOUND_OFF)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(data, "config"),
               XDG_DATA_HOME=os.path.join(data, "share"), XDG_CACHE_HOME=os.path.join(data, "cache"))
    # The launch before: headless, the first page for a second.
    subprocess.run([binary, "--headless", *flags, "--data-dir", data], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    where = ["--headless"]
    if display:
        where = []
        env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy")
        env.pop("WAYLAND_DISPLAY", None)
    proc = subprocess.Popen([binary, *where, "--seed", "3", *flags, "--data-dir", data, "--script", script],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{mode}, {games} games: the run failed")
    return usage.ru_maxrss / 1024


def summary(peaks):
    return f"{statistics.median(peaks):.1f} MiB ({min(peaks):.1f} to {max(peaks):.1f})"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/entry/desktop/quorble")
    parser.add_argument("--games", type=int, nargs="+", default=[10, 1000])
    parser.add_argument("--modes", nargs="+", choices=sorted(MODES), default=["classic", "timed", "test"])
    parser.add_argument("--window", action="store_true", help="play in a window on a private X server")
    parser.add_argument("--sound-off", action="store_true", help="music and effects switched off")
    parser.add_argument("--runs", type=int, default=1, help="runs of each count of games")
    parser.add_argument("--jobs", type=int, default=1, help="game processes at once")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    server, display = None, None
    if args.window:
        server, display = xserver.start_xvfb(range(140, 180))
        if not server:
            sys.exit("cannot start Xvfb on a free display (scripts/bootstrap.sh installs it)")
    where = "in a window" if display else "headless"
    if args.window:
        where += ", sound off" if args.sound_off else ", sound on"
    try:
        with tempfile.TemporaryDirectory() as folder, \
                concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            # Every mode's runs are queued at once; the lines come in the order of the modes.
            jobs = {}
            for mode in args.modes:
                scripts = {games: write_script(folder, mode, games) for games in args.games}
                jobs[mode] = {games: [] for games in args.games}
                for run in range(args.runs):
                    for games in args.games:
                        jobs[mode][games].append(pool.submit(peak_mib, binary, mode, games, scripts[games], folder,
                                                             run, display, not args.sound_off))
            for mode in args.modes:
                try:
                    peaks = {games: [job.result() for job in runs] for games, runs in jobs[mode].items()}
                except RuntimeError as failed:
                    pool.shutdown(wait=False, cancel_futures=True)
                    sys.exit(str(failed))
                figures = ", ".join(f"{games} games {summary(peaks[games])}" for games in args.games)
                first, last = args.games[0], args.games[-1]
                growth = statistics.median(peaks[last]) - statistics.median(peaks[first])
                count = f"median of {args.runs}, " if args.runs > 1 else ""
                print(f"{mode} ({where}): peak resident, {count}{figures}; growth {growth:+.1f} MiB", flush=True)
    finally:
        if server:
            xserver.stop_xvfb(server)


if __name__ == "__main__":
    main()
