#!/usr/bin/env python3
"""Start-up, memory and idle CPU of the desktop game's window, on a private X server.

Starts Xvfb (installed by scripts/bootstrap.sh) on a free display, then runs the game
several times with a fresh data folder whose settings turn the music off, and prints the
median of each figure:

  exec to first frame   from just before exec to the host's "host: first frame shown" line
  resident at +10 s     VmRSS of the process ten seconds after exec
  idle CPU              user + system time over the next 20 seconds, as a share of one core
  wake-ups              context switches of all the process's threads over those 20 seconds

With --classic LETTERS it measures a classic game instead: once the menu is shown, the
pointer moves into the window and the mode's digit key starts a game of 3, 4 or 5 letters
(xdotool, installed by scripts/bootstrap.sh); after a second and a half to let the page
come in, it prints the game's CPU share of one core and its context switches a second over
--busy-seconds while the countdown runs and the page animates, untouched.

Usage: scripts/measure-desktop.py [--binary build/entry/desktop/quorble] [--runs 5]
                                  [--idle-seconds 20] [--classic 3|4|5 [--busy-seconds 10]]
                                  [-- extra game flags]
"""

import argparse
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SETTINGS = """<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <string key="SPELL_KEY_IS_BGM_ON">off</string>
    <string key="SPELL_KEY_IS_EFFECT_ON">off</string>
</settings>
"""


def start_xvfb():
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is missing: run scripts/bootstrap.sh")
    for display in range(90, 140):
        if os.path.exists(f"/tmp/.X11-unix/X{display}") or os.path.exists(f"/tmp/.X{display}-lock"):
            continue
        proc = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                return proc, f":{display}"
            if proc.poll() is not None:
                break
            time.sleep(0.05)
        proc.kill()
    sys.exit("cannot start Xvfb on a free display")


def ticks():
    return os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks()


def switches(pid):
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


# The menu's digit keys start the modes in menu order: 3, 4 and 5 letters are the first three.
CLASSIC_KEYS = {3: "1", 4: "2", 5: "3"}


def start_classic(display, letters):
    if not shutil.which("xdotool"):
        sys.exit("xdotool is missing: run scripts/bootstrap.sh")
    env = dict(os.environ, DISPLAY=display)
    # Without a window manager the keyboard follows the pointer: put it over the window.
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Quorble"], env=env,
                           capture_output=True, text=True, timeout=10)
    window = found.stdout.split()[0] if found.stdout.split() else None
    if window is None:
        raise RuntimeError("no game window to type into")
    subprocess.run(["xdotool", "mousemove", "--window", window, "100", "100"], env=env, check=True)
    subprocess.run(["xdotool", "key", CLASSIC_KEYS[letters]], env=env, check=True)


def one_run(binary, display, idle_seconds, extra, classic=None, busy_seconds=10):
    with tempfile.TemporaryDirectory() as data:
        with open(os.path.join(data, "settings.xml"), "w") as f:
            f.write(SETTINGS)
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        start = time.monotonic()
        proc = subprocess.Popen([binary, "-v", "--data-dir", data, *extra], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        first = None
        buffered = b""
        try:
            while first is None and time.monotonic() - start < 10:
                ready, _, _ = select.select([proc.stderr], [], [], 0.5)
                if not ready:
                    if proc.poll() is not None:
                        break
                    continue
                chunk = os.read(proc.stderr.fileno(), 65536)
                if not chunk:
                    break
                buffered += chunk
                if b"host: first frame shown" in buffered:
                    first = (time.monotonic() - start) * 1000
            if first is None:
                raise RuntimeError("no first frame: " + buffered.decode(errors="replace")[-400:])
            # Keep the pipe drained so a chatty log cannot block the game.
            def drain(until):
                while time.monotonic() < until:
                    ready, _, _ = select.select([proc.stderr], [], [], max(0.0, until - time.monotonic()))
                    if ready and not os.read(proc.stderr.fileno(), 65536):
                        time.sleep(max(0.0, until - time.monotonic()))
            if classic:
                start_classic(display, classic)
                drain(time.monotonic() + 1.5)
                cpu0, sw0 = cpu_seconds(proc.pid), switches(proc.pid)
                drain(time.monotonic() + busy_seconds)
                cpu1, sw1 = cpu_seconds(proc.pid), switches(proc.pid)
                if proc.poll() is not None:
                    raise RuntimeError("the game ended during the measurement")
                return first, (cpu1 - cpu0) / busy_seconds * 100, (sw1 - sw0) / busy_seconds
            drain(start + 10)
            rss = resident_mib(proc.pid)
            cpu0, sw0 = cpu_seconds(proc.pid), switches(proc.pid)
            drain(time.monotonic() + idle_seconds)
            cpu1, sw1 = cpu_seconds(proc.pid), switches(proc.pid)
            return first, rss, (cpu1 - cpu0) / idle_seconds * 100, (sw1 - sw0) / idle_seconds
        finally:
            proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/entry/desktop/quorble")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle-seconds", type=float, default=20)
    parser.add_argument("--classic", type=int, choices=sorted(CLASSIC_KEYS),
                        help="measure a classic game of this many letters instead of the menu at rest")
    parser.add_argument("--busy-seconds", type=float, default=10)
    parser.add_argument("extra", nargs="*", help="flags passed to the game (after --)")
    args = parser.parse_args()
    xvfb, display = start_xvfb()
    try:
        rows = []
        for i in range(args.runs):
            if args.classic:
                row = one_run(os.path.abspath(args.binary), display, args.idle_seconds, args.extra,
                              args.classic, args.busy_seconds)
                print(f"run {i + 1}: classic page CPU {row[1]:.2f} %, {row[2]:.1f} switches/s", flush=True)
                rows.append(row)
                continue
            row = one_run(os.path.abspath(args.binary), display, args.idle_seconds, args.extra)
            print(f"run {i + 1}: first frame {row[0]:.1f} ms, resident {row[1]:.1f} MiB, "
                  f"idle CPU {row[2]:.4f} %, {row[3]:.2f} switches/s", flush=True)
            rows.append(row)
        med = [statistics.median(col) for col in zip(*rows)]
        if args.classic:
            print(f"median of {len(rows)}: classic page of {args.classic} letters animating in the default "
                  f"window, {med[1]:.2f} % of a core, {med[2]:.1f} context switches/s")
            return
        print(f"median of {len(rows)}: exec to first frame {med[0]:.1f} ms, resident at +10 s {med[1]:.1f} MiB, "
              f"idle CPU {med[2]:.4f} % of a core, {med[3]:.2f} context switches/s")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
