#!/usr/bin/env python3
"""Start-up, memory and idle CPU of the desktop game's window, on a private X server.

Starts Xvfb (installed by scripts/bootstrap.sh) on a free display, then runs the game
several times with a fresh data folder whose settings turn the music off, and prints the
median of each figure:

  exec to first frame   from just before exec to the host's "host: first frame shown" line,
                        which follows the first frame that draws a page (the menu; the
                        splash before it draws nothing)
  first content (X)     from just before exec to the moment a new window of the program
                        first shows anything but one flat colour, polled from the X server
                        (the same rule for every program; the poll takes a few ms, so this
                        figure runs a few ms late)
  resident at +10 s     VmRSS of the process ten seconds after exec
  idle CPU              user + system time over the next 20 seconds, as a share of one core
  wake-ups              context switches of all the process's threads over those 20 seconds

With --launched-before, each run of the game first launches it once on the same data folder
(until its first frame), so the run measured is a player's later launch: the word list
copied and checked before, not the first launch's copy and full check. --by-mapping prints,
after the runs, the resident memory of the game's last run at +10 s by mapping (the heap,
each library, the window's framebuffer, ...), from /proc/PID/smaps.

With --phases it also prints where the game's start-up time goes, from the moments its log
lines (-v) reach the script: SDL's video started (the first line, "host: assets in"), window
and renderer made (the launch's first line), the menu built and on stage (its enter line),
the first frame shown; and exec to exit of `--version` (the libraries loaded and relocated,
main, and back) beside the floor program's own `--version`, which returns before SDL starts.

The floor is measured beside it in every run: a small C program, compiled here against the
same SDL2, that only opens a window with the software renderer, the same hints, flags and
size as the game's default window, presents one frame (with a rectangle, so it is not one
flat colour) and waits for events. Each median is also printed as a ratio to the floor's;
--no-floor leaves it out.

Other programs are measured by the same rule in the same run with --command (repeatable):
each run starts the game and then every command, in turn, each with fresh XDG config, data
and cache folders, so all meet the machine in the same state. A command is a shell-style
word list; "env NAME=value program" sets the program's environment.

With --classic LETTERS it measures a classic game instead: once the menu is shown, the
pointer moves into the window and the mode's digit key starts a game of 3, 4 or 5 letters
(xdotool, installed by scripts/bootstrap.sh); after a second and a half to let the page
come in, it prints the game's CPU share of one core, the X server's, and the game's context
switches a second over --busy-seconds while the countdown runs and the page animates,
untouched. --mode-key N does the same for the mode the menu's digit key N starts (4: the
timed game of 90 seconds; with "-- --lang zh", 6: the easy test; keys in a comma-separated
list are pressed a second and a half apart: "4,space" pauses the timed game). The page is
measured from --settle seconds after the last key (1.5 by default; "--classic 3 --settle
9.9 --busy-seconds 0.9" takes the fade to the result page as the first word's time runs
out). Both also print the frames the window presents a second and the game's CPU time per
presented frame. With --against BINARY, another build of the game (an earlier one) is
measured the same way in every run, right after the first, and the medians of the two are
printed with their ratios.

With --scroll it measures the menu while it scrolls: once the menu is shown and at rest, the
pointer presses in the middle of the window and drags the sheet up and down at a steady
rate (xdotool: a move of --scroll-step pixels every 20 ms, turning every 100 moves) for
--busy-seconds, then lets go and waits for the sheet to come to rest. It prints the frames
presented a second while it moved, the game's CPU time per presented frame, and the CPU
shares of the game and the X server. Use "-- --lang zh" for the longer Chinese sheet (the
English one scrolls little more than a tenth of the window).

Presented frames are counted from the game's write system calls (/proc/PID/io): each present
sends the window's changed pixels and waits for the X server in one write; the two writes
of each log line the game prints meanwhile (standard error with -v, and its log file) are
taken off.

Usage: scripts/measure-desktop.py [--binary build/entry/desktop/quorble] [--runs 5]
                                  [--idle-seconds 20] [--command "program args"]...
                                  [--no-floor] [--floor-size 542x962] [--phases]
                                  [--launched-before] [--by-mapping]
                                  [--classic 3|4|5 | --mode-key N | --scroll]
                                  [--busy-seconds 10] [--settle 1.5] [--scroll-step 4]
                                  [--against BINARY]
                                  [-- extra game flags]
"""

import argparse
import ctypes
import ctypes.util
import os
import select
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import xserver

SETTINGS = """<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <string key="SPELL_KEY_IS_BGM_ON">off</string>
    <string key="SPELL_KEY_IS_EFFECT_ON">off</string>
</settings>
"""

# The floor: what any SDL2 program with our window pays before its first frame.
FLOOR_SOURCE = r"""
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "--version") == 0)
        return 0;  /* exec to main and back: what loading the libraries costs */
    int w = argc > 2 ? atoi(argv[1]) : 542, h = argc > 2 ? atoi(argv[2]) : 962;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
    if (!renderer)
        return 1;
    SDL_SetRenderDrawColor(renderer, 232, 228, 216, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 60, 120, 200, 255);
    SDL_Rect box = {w / 4, h / 4, w / 2, h / 2};
    SDL_RenderFillRect(renderer, &box);
    SDL_RenderPresent(renderer);
    fprintf(stderr, "floor: first frame shown\n");
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT)
            break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
            SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
"""


def build_floor(folder):
    """Compiles the floor program into `folder`; returns its path."""
    source = os.path.join(folder, "floor.c")
    binary = os.path.join(folder, "floor")
    with open(source, "w") as f:
        f.write(FLOOR_SOURCE)
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], capture_output=True, text=True)
    if flags.returncode != 0:
        sys.exit("pkg-config cannot find sdl2 (Debian: libsdl2-dev)")
    compiler = shutil.which("cc") or shutil.which("gcc") or shutil.which("clang")
    if not compiler:
        sys.exit("no C compiler to build the floor program")
    subprocess.run([compiler, "-O2", source, "-o", binary, *shlex.split(flags.stdout)], check=True)
    return binary


def start_xvfb():
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is missing: run scripts/bootstrap.sh")
    proc, display = xserver.start_xvfb(range(90, 140))
    if not proc:
        sys.exit("cannot start Xvfb on a free display")
    return proc, display


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class XScreen:
    """Asks the X server which top-level windows are mapped and what they show."""

    IS_VIEWABLE = 2
    Z_PIXMAP = 2

    def __init__(self, display):
        name = ctypes.util.find_library("X11")
        if not name:
            sys.exit("libX11 is missing (Debian: libx11-6)")
        x = ctypes.CDLL(name)
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        x.XGetImage.restype = ctypes.POINTER(XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x = x
        # A window that goes away between two requests is an X error, not a reason to stop.
        self._ignore = X_ERROR_HANDLER(lambda display, event: 0)
        x.XSetErrorHandler(self._ignore)
        self.display = x.XOpenDisplay(display.encode())
        if not self.display:
            sys.exit(f"cannot open X display {display}")
        self.root = x.XDefaultRootWindow(self.display)

    def top_windows(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return []
        windows = [children[i] for i in range(count.value)]
        if children:
            self.x.XFree(children)
        return windows

    def shows_content(self, window):
        """True when `window` is mapped and its pixels are not all one value."""
        attributes = XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return False
        if attributes.map_state != self.IS_VIEWABLE or attributes.width < 8 or attributes.height < 8:
            return False
        image = self.x.XGetImage(self.display, window, 0, 0, attributes.width, attributes.height,
                                 0xFFFFFFFF, self.Z_PIXMAP)
        if not image:
            return False
        try:
            im = image.contents
            pixel = im.bits_per_pixel // 8
            row_bytes = im.width * pixel
            data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            if im.bytes_per_line == row_bytes:
                return data != data[:pixel] * (im.width * im.height)
            flat_row = data[:pixel] * im.width
            return any(data[y * im.bytes_per_line:y * im.bytes_per_line + row_bytes] != flat_row
                       for y in range(im.height))
        finally:
            self.x.XFree(im.data)
            self.x.XFree(image)

    def wait_for_content(self, before, start, proc, limit_seconds):
        """Milliseconds from `start` to the first poll that saw a new window with content."""
        while time.monotonic() - start < limit_seconds:
            asked = time.monotonic()
            for window in self.top_windows():
                if window not in before and self.shows_content(window):
                    return (asked - start) * 1000
            if proc.poll() is not None:
                return None
            time.sleep(0.001)
        return None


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


def writes(pid):
    """Write system calls the process made so far: one per presented frame while it runs."""
    with open(f"/proc/{pid}/io") as f:
        for line in f:
            if line.startswith("syscw:"):
                return int(line.split()[1])
    return 0


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def resident_by_mapping(pid):
    """Resident KiB per mapping name of the process (anonymous mappings as "[anonymous]")."""
    totals = {}
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if not fields:
                continue
            if "-" in fields[0] and not fields[0].endswith(":"):
                name = fields[5] if len(fields) > 5 else "[anonymous]"
                if name.startswith("/"):
                    name = os.path.basename(name)
            elif fields[0] == "Rss:" and name is not None:
                totals[name] = totals.get(name, 0) + int(fields[1])
    return totals


# The menu's digit keys start the modes in menu order: 3, 4 and 5 letters are the first three.
CLASSIC_KEYS = {3: "1", 4: "2", 5: "3"}


def game_window(display):
    """The game's window id for xdotool, with the pointer over it (without a window manager
    the keyboard follows the pointer)."""
    if not shutil.which("xdotool"):
        sys.exit("xdotool is missing: run scripts/bootstrap.sh")
    env = dict(os.environ, DISPLAY=display)
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Quorble"], env=env,
                           capture_output=True, text=True, timeout=10)
    window = found.stdout.split()[0] if found.stdout.split() else None
    if window is None:
        raise RuntimeError("no game window to type into")
    subprocess.run(["xdotool", "mousemove", "--window", window, "100", "100"], env=env, check=True)
    return window, env


def start_mode(display, keys):
    """Presses the keys of a comma-separated list ("4,space": the timed game, then pause it),
    a second and a half apart."""
    _, env = game_window(display)
    for i, key in enumerate(keys.split(",")):
        if i:
            time.sleep(1.5)
        subprocess.run(["xdotool", "key", key], env=env, check=True)


def drag_steadily(display, seconds, step):
    """Presses in the middle of the game's window and drags up and down for `seconds`: a
    move of `step` pixels every 20 ms, turning every 100 moves; then lets go."""
    window, env = game_window(display)
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                              capture_output=True, text=True, check=True).stdout
    size = dict(line.split("=", 1) for line in geometry.split())
    chain = ["mousemove", "--window", window, str(int(size["WIDTH"]) // 2), str(int(size["HEIGHT"]) // 2),
             "mousedown", "1"]
    for i in range(int(seconds / 0.02)):
        dy = -step if (i // 100) % 2 == 0 else step
        chain += ["mousemove_relative", "--", "0", str(dy), "sleep", "0.02"]
    chain += ["mouseup", "1"]
    subprocess.run(["xdotool", *chain], env=env, check=True)


def drain(stream, until):
    """Keeps the pipe drained until `until` (at least one look), so a chatty program cannot
    block on its output; returns the lines read."""
    lines = 0
    while True:
        ready, _, _ = select.select([stream], [], [], max(0.0, until - time.monotonic()))
        if ready:
            chunk = os.read(stream.fileno(), 65536)
            lines += chunk.count(b"\n")
            if not chunk:
                time.sleep(max(0.0, until - time.monotonic()))
        if time.monotonic() >= until:
            return lines


# The game's start-up phases by the log lines that end them (see --phases).
GAME_PHASES = [("SDL video started", b"host: assets in "),
               ("window and renderer made", b"== start load analytics plugin =="),
               ("menu built and on stage", b"EENNTTEERR"),
               ("first frame shown", b"host: first frame shown")]


def version_ms(command, runs):
    """Median milliseconds from exec to exit of `command` --version over `runs` runs."""
    times = []
    for _ in range(runs):
        start = time.monotonic()
        subprocess.run([command, "--version"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append((time.monotonic() - start) * 1000)
    return statistics.median(times)


def launch_once(command, env, log_line):
    """Runs `command` until `log_line` shows on its standard error (or 10 s), then ends it."""
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        buffered, start = b"", time.monotonic()
        while log_line not in buffered and time.monotonic() - start < 10 and proc.poll() is None:
            ready, _, _ = select.select([proc.stderr], [], [], 0.5)
            if ready:
                chunk = os.read(proc.stderr.fileno(), 65536)
                if not chunk:
                    break
                buffered += chunk
        # The worker that copies and checks the list finishes before the host ends.
        time.sleep(0.5)
    finally:
        xserver.end_process(proc, 5)


def one_run(command, screen, display, idle_seconds, log_line, mode_key=None, busy_seconds=10, server=None,
            launched_before=False, mappings=None, phases=None, scroll_step=None, settle_seconds=1.5):
    """Starts `command` and measures it. With `log_line`, also waits for that line on its
    standard error. Returns (log ms or None, X content ms, resident MiB, CPU %, switches/s);
    with `mode_key`, (log ms, CPU %, switches/s, the X server's (`server`) CPU %, presented
    frames/s, CPU ms per presented frame) of the page that key starts instead; with
    `scroll_step`, the same of the menu while a drag scrolls it; the page is measured from
    `settle_seconds` after its key on. With `launched_before`, a
    first launch on the same data folder comes before the one measured; a dict `mappings`
    receives the resident KiB by mapping, and a dict `phases` the milliseconds at which each
    line of GAME_PHASES came."""
    with tempfile.TemporaryDirectory() as data:
        with open(os.path.join(data, "settings.xml"), "w") as f:
            f.write(SETTINGS)
        env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(data, "config"),
                   XDG_DATA_HOME=os.path.join(data, "share"), XDG_CACHE_HOME=os.path.join(data, "cache"))
        env.pop("WAYLAND_DISPLAY", None)
        command = [arg.replace("{data}", data) for arg in command]
        if launched_before and log_line:
            launch_once(command, env, log_line)
        before = set(screen.top_windows())
        start = time.monotonic()
        proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            logged = None
            if log_line:
                buffered = b""
                while logged is None and time.monotonic() - start < 10:
                    ready, _, _ = select.select([proc.stderr], [], [], 0.5)
                    if not ready:
                        if proc.poll() is not None:
                            break
                        continue
                    chunk = os.read(proc.stderr.fileno(), 65536)
                    if not chunk:
                        break
                    buffered += chunk
                    now = (time.monotonic() - start) * 1000
                    if phases is not None:
                        for name, line in GAME_PHASES:
                            if name not in phases and line in buffered:
                                phases[name] = now
                    if log_line in buffered:
                        logged = now
                if logged is None:
                    raise RuntimeError("no first frame: " + buffered.decode(errors="replace")[-400:])
            if mode_key or scroll_step:
                if mode_key:
                    start_mode(display, mode_key)
                    drain(proc.stderr, time.monotonic() + settle_seconds)
                else:
                    drain(proc.stderr, time.monotonic() + 1)  # the menu comes to rest
                t0 = time.monotonic()
                cpu0, sw0, x0, w0 = cpu_seconds(proc.pid), switches(proc.pid), cpu_seconds(server.pid), writes(proc.pid)
                if mode_key:
                    logged_lines = drain(proc.stderr, time.monotonic() + busy_seconds)
                else:
                    drag_steadily(display, busy_seconds, scroll_step)
                    logged_lines = drain(proc.stderr, time.monotonic() + 1.5)  # the glide after letting go
                cpu1, sw1, x1, w1 = cpu_seconds(proc.pid), switches(proc.pid), cpu_seconds(server.pid), writes(proc.pid)
                seconds = time.monotonic() - t0
                logged_lines += drain(proc.stderr, time.monotonic())
                if proc.poll() is not None:
                    raise RuntimeError("the game ended during the measurement")
                frames = max(0, w1 - w0 - 2 * logged_lines)
                return (logged, (cpu1 - cpu0) / seconds * 100, (sw1 - sw0) / seconds, (x1 - x0) / seconds * 100,
                        frames / seconds, (cpu1 - cpu0) * 1000 / frames if frames else 0.0)
            shown = screen.wait_for_content(before, start, proc, 10)
            if shown is None:
                raise RuntimeError(f"{command[0]}: no window showed content within 10 s")
            drain(proc.stderr, start + 10)
            rss = resident_mib(proc.pid)
            if mappings is not None:
                mappings.clear()
                mappings.update(resident_by_mapping(proc.pid))
            cpu0, sw0 = cpu_seconds(proc.pid), switches(proc.pid)
            drain(proc.stderr, time.monotonic() + idle_seconds)
            cpu1, sw1 = cpu_seconds(proc.pid), switches(proc.pid)
            return logged, shown, rss, (cpu1 - cpu0) / idle_seconds * 100, (sw1 - sw0) / idle_seconds
        finally:
            xserver.end_process(proc, 5)


def describe(row):
    logged = f"first frame {row[0]:.1f} ms, " if row[0] is not None else ""
    return (f"{logged}first content (X) {row[1]:.1f} ms, resident {row[2]:.1f} MiB, "
            f"idle CPU {row[3]:.4f} %, {row[4]:.2f} switches/s")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/entry/desktop/quorble")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle-seconds", type=float, default=20)
    parser.add_argument("--command", action="append", default=[],
                        help="another program to measure by the same rule, e.g. \"env NAME=value program\"")
    parser.add_argument("--classic", type=int, choices=sorted(CLASSIC_KEYS),
                        help="measure a classic game of this many letters instead of the menu at rest")
    parser.add_argument("--mode-key", help="measure the page the menu's digit key starts instead")
    parser.add_argument("--scroll", action="store_true", help="measure the menu while a drag scrolls it")
    parser.add_argument("--scroll-step", type=int, default=4, help="pixels of each move of the --scroll drag")
    parser.add_argument("--busy-seconds", type=float, default=10)
    parser.add_argument("--settle", type=float, default=1.5,
                        help="seconds from the (last) mode key to the measurement")
    parser.add_argument("--against", metavar="BINARY",
                        help="with --classic, --mode-key or --scroll: also measure this build of the game "
                             "(an earlier one), run for run beside the first, and print the ratios")
    parser.add_argument("--no-floor", action="store_true", help="leave the floor program out")
    parser.add_argument("--floor-size", default="542x962",
                        help="the floor's window size: the game's default window on the 1280x1024 server")
    parser.add_argument("--phases", action="store_true",
                        help="also print the game's start-up phases and exec to exit of --version")
    parser.add_argument("--launched-before", action="store_true",
                        help="measure a later launch of the game: launch it once on the data folder first")
    parser.add_argument("--by-mapping", action="store_true",
                        help="print the game's resident memory at +10 s by mapping (its last run)")
    parser.add_argument("extra", nargs="*", help="flags passed to the game (after --)")
    args = parser.parse_args()
    mode_key = CLASSIC_KEYS[args.classic] if args.classic else args.mode_key
    if (mode_key or args.scroll) and args.command:
        sys.exit("--classic, --mode-key and --scroll measure the game alone; leave out --command")
    if mode_key and args.scroll:
        sys.exit("--scroll measures the menu; leave out --classic and --mode-key")
    scroll_step = args.scroll_step if args.scroll else None
    subjects = [("game", [os.path.abspath(args.binary), "-v", "--data-dir", "{data}", *args.extra],
                 b"host: first frame shown")]
    floor_dir = tempfile.TemporaryDirectory()
    if not mode_key and not scroll_step and not args.no_floor:
        width, height = args.floor_size.split("x")
        subjects.insert(0, ("floor", [build_floor(floor_dir.name), width, height], b"floor: first frame shown"))
    subjects += [(command, shlex.split(command), None) for command in args.command]
    xvfb, display = start_xvfb()
    try:
        screen = XScreen(display)
        rows = {name: [] for name, _, _ in subjects}
        if mode_key or scroll_step:
            if scroll_step:
                page, doing = f"menu dragged {scroll_step} px every 20 ms", "scrolling"
            elif args.classic:
                page, doing = f"classic page of {args.classic} letters", "animating"
            else:
                page, doing = f"page of mode key {mode_key}", "animating"
            games = [subjects[0]]
            if args.against:
                games.append(("against", [os.path.abspath(args.against), *subjects[0][1][1:]], subjects[0][2]))
                rows["against"] = []
            for i in range(args.runs):
                for name, command, log_line in games:
                    row = one_run(command, screen, display, args.idle_seconds, log_line, mode_key,
                                  args.busy_seconds, xvfb, scroll_step=scroll_step, settle_seconds=args.settle)
                    print(f"run {i + 1}, {name}: {page}: game CPU {row[1]:.2f} %, X server CPU {row[3]:.2f} %, "
                          f"{row[2]:.1f} switches/s, {row[4]:.1f} frames presented/s, {row[5]:.2f} ms CPU/frame",
                          flush=True)
                    rows[name].append(row)
            medians = {}
            for name, _, _ in games:
                med = medians[name] = [statistics.median(col) for col in zip(*rows[name])]
                print(f"median of {args.runs}, {name}: {page} {doing} in the default window, game {med[1]:.2f} % "
                      f"of a core, X server {med[3]:.2f} %, {med[2]:.1f} context switches/s, {med[4]:.1f} frames "
                      f"presented/s, {med[5]:.2f} ms of game CPU a presented frame")
            if args.against:
                game, other = medians["game"], medians["against"]
                ratio = lambda a, b: f"{a / b:.2f}x" if b else "n/a"
                print(f"game against the --against build: game CPU {ratio(game[1], other[1])}, X server CPU "
                      f"{ratio(game[3], other[3])}, game CPU a presented frame {ratio(game[5], other[5])}")
            return
        mappings = {}
        phase_rows = []
        for i in range(args.runs):
            for name, command, log_line in subjects:
                game = name == "game"
                phases = {} if game and args.phases else None
                row = one_run(command, screen, display, args.idle_seconds, log_line,
                              launched_before=game and args.launched_before,
                              mappings=mappings if game and args.by_mapping else None, phases=phases)
                print(f"run {i + 1}, {name}: {describe(row)}", flush=True)
                rows[name].append(row)
                if phases is not None:
                    phase_rows.append(phases)
        if phase_rows:
            before = 0.0
            for phase, _ in GAME_PHASES:
                at = statistics.median(p.get(phase, float("nan")) for p in phase_rows)
                print(f"median of {len(phase_rows)}, game: {phase} at {at:.1f} ms (+{at - before:.1f})")
                before = at
            commands = [(name, command[0]) for name, command, _ in subjects if name in ("floor", "game")]
            # Interleaved, in rounds, so both meet the machine in the same state.
            version = {name: [] for name, _ in commands}
            for _ in range(max(args.runs, 5)):
                for name, binary in commands:
                    version[name].append(version_ms(binary, 10))
            for name, _ in commands:
                print(f"median of {len(version[name])}x10, {name}: exec to exit of --version "
                      f"{statistics.median(version[name]):.2f} ms")
        medians = {}
        for name, _, _ in subjects:
            columns = list(zip(*rows[name]))
            medians[name] = [statistics.median(c) if None not in c else None for c in columns]
            print(f"median of {len(rows[name])}, {name}: exec to {describe(medians[name])}")
        if mappings:
            total = sum(mappings.values())
            shown = sorted(mappings.items(), key=lambda item: -item[1])
            print(f"game's resident memory at +10 s by mapping (last run, {total / 1024:.1f} MiB): " +
                  ", ".join(f"{name} {kib / 1024:.2f}" for name, kib in shown if kib >= 64) + " MiB")
        if "floor" in medians:
            floor = medians["floor"]
            for name, _, _ in subjects:
                if name == "floor":
                    continue
                med = medians[name]
                logged = f"first frame {med[0] / floor[0]:.2f}x, " if med[0] is not None else ""
                print(f"{name} against the floor: {logged}first content (X) {med[1] / floor[1]:.2f}x, "
                      f"resident {med[2] / floor[2]:.2f}x")
    finally:
        xserver.stop_xvfb(xvfb)
        floor_dir.cleanup()


if __name__ == "__main__":
    main()
