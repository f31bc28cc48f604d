#!/usr/bin/env python3
"""errors_users_see.py GAME ASSETS WORK: what a person at a terminal sees when something is
wrong, and where the game puts its files, run by run in a table of cases:

- no display server behind DISPLAY or WAYLAND_DISPLAY: a line on standard error and status 1,
  unless the environment asks SDL for a driver without a screen;
- a screenshot, dump or asset root that cannot be used: its path and the reason;
- --help and --version on a full device: status 1 and the reason;
- the log in the state folder ($XDG_STATE_HOME/quorble/, else ~/.local/state/quorble/), each
  line with a time stamp; relative XDG variables ignored;
- the language: the first entry of LANGUAGE the game has, then the locale variables;
- in a window on a private X server: the window's class is the desktop entry's name, it
  carries the icon, and the sound library's complaints stay out of the terminal.

Every run gets its own HOME inside WORK: nothing touches the real one.
"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import xserver  # noqa: E402

game, assets, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []


def environment(name, extra):
    home = os.path.join(work, name, "home")
    os.makedirs(home, exist_ok=True)
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("XDG_", "QUORBLE_", "SDL_", "LC_")) and k not in ("DISPLAY", "WAYLAND_DISPLAY",
                                                                             "LANGUAGE", "LANG", "HOME")}
    env.update({"HOME": home, "QUORBLE_ASSETS": assets, "SDL_AUDIODRIVER": "dummy", "LANG": "C"})
    env.update(extra)
    return env, home


def run(name, args, extra=None, stdout=None, timeout=60, cwd=None):
    env, home = environment(name, extra or {})
    out = stdout if stdout is not None else subprocess.PIPE
    try:
        done = subprocess.run([game] + args, env=env, stdout=out, stderr=subprocess.PIPE, text=True,
                              timeout=timeout, cwd=cwd or home)
    except subprocess.TimeoutExpired:
        return None, "", home
    return done.returncode, done.stderr, home


def check(name, ok, detail):
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else ": " + detail))
    if not ok:
        failures.append(name)


# Errors on standard error: (name, arguments, environment, status, what standard error names).
runtime = os.path.join(work, "runtime")
os.makedirs(runtime, mode=0o700)
empty_assets = os.path.join(work, "empty-assets")
os.makedirs(empty_assets)
missing = os.path.join(work, "no", "such", "folder")
# A display with no server behind it, found free now (the window case below and other runs
# start their servers on other displays).
stale = xserver.unused_display()
if not stale:
    sys.exit("no display without a server between :300 and :399")
error_cases = [
    ("stale DISPLAY", [], {"DISPLAY": stale}, 1, ["cannot open a window", "DISPLAY=" + stale, "--headless"]),
    ("stale WAYLAND_DISPLAY", [], {"WAYLAND_DISPLAY": "wayland-gone", "XDG_RUNTIME_DIR": runtime}, 1,
     ["cannot open a window", "WAYLAND_DISPLAY=wayland-gone"]),
    ("no display variable", [], {}, 1, ["cannot open a window", "neither DISPLAY nor WAYLAND_DISPLAY"]),
    ("screenshot into a missing folder", ["--headless", "--screenshot", missing + "/x.png"], {}, 1,
     [missing + "/x.png", "No such file or directory"]),
    ("dump into a missing folder", ["--headless", "--dump", missing + "/x.json"], {}, 1,
     [missing + "/x.json", "No such file or directory"]),
    ("missing asset root", ["--headless", "--assets", missing], {}, 1, [missing, "No such file or directory"]),
    ("asset root that is no asset tree", ["--headless", "--assets", empty_assets], {}, 1,
     [empty_assets, "asset-aliases.txt"]),
    ("asset root from the environment", ["--headless"], {"QUORBLE_ASSETS": missing}, 1, [missing]),
]
for name, args, extra, status, fragments in error_cases:
    code, err, _ = run(name, args, extra, timeout=30)
    lacking = [f for f in fragments if f not in err]
    check(name, code == status and not lacking, f"status {code}, lacking {lacking} in: {err!r}")

# A driver without a screen that the environment asks for is used, stale display or not: the
# game runs (and is stopped here) instead of refusing.
env, home = environment("offscreen asked for", {"DISPLAY": stale, "SDL_VIDEODRIVER": "offscreen"})
proc = subprocess.Popen([game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, cwd=home)
time.sleep(3)
still = proc.poll() is None
proc.kill()
err = proc.communicate()[1]
check("offscreen driver asked for", still or proc.returncode == 0, f"status {proc.returncode}: {err!r}")

# Texts asked for on a device that takes nothing: the status says so, with the reason.
for flag in ("--help", "-h", "--version"):
    with open("/dev/full", "w") as full:
        code, err, _ = run("full device " + flag, [flag], stdout=full)
    check(flag + " on a full device", code == 1 and "No space left on device" in err, f"status {code}: {err!r}")

# The log and the data folders: (name, environment, working folder under HOME, log folder and
# data folder relative to HOME).
stamp = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d{4} ")
folder_cases = [
    ("defaults", {}, ".", ".local/state/quorble", ".local/share/quorble"),
    ("XDG_STATE_HOME set", {"XDG_STATE_HOME": "@/state"}, ".", "state/quorble", ".local/share/quorble"),
    ("relative XDG variables", {"XDG_STATE_HOME": "rel-state", "XDG_DATA_HOME": "rel-data", "XDG_CONFIG_HOME": "rel"},
     "cwd", ".local/state/quorble", ".local/share/quorble"),
]
for name, extra, cwd, log_dir, data_dir in folder_cases:
    home = os.path.join(work, name, "home")
    os.makedirs(os.path.join(home, cwd), exist_ok=True)
    extra = {k: v.replace("@", home) for k, v in extra.items()}
    code, err, home = run(name, ["--headless"], extra, cwd=os.path.join(home, cwd))
    log = os.path.join(home, log_dir, "quorble.log")
    lines = open(log).read().splitlines() if os.path.isfile(log) else []
    unstamped = [line for line in lines if not stamp.match(line)]
    in_cwd = os.listdir(os.path.join(home, cwd)) if cwd != "." else []
    check("log and data, " + name,
          code == 0 and lines and not unstamped and os.path.isdir(os.path.join(home, data_dir)) and not in_cwd,
          f"status {code}, log {log} has {len(lines)} lines, unstamped {unstamped[:2]}, "
          f"data folder {data_dir} {'made' if os.path.isdir(os.path.join(home, data_dir)) else 'missing'}, "
          f"in the working folder {in_cwd}: {err!r}")

# The language of the menu (its pictures carry "_cn" or "_en"): (name, environment, language).
language_cases = [
    ("LANGUAGE falls through to Chinese", {"LANGUAGE": "fr:zh_CN", "LANG": "C"}, "cn"),
    ("LANGUAGE without a language of ours", {"LANGUAGE": "fr:de", "LANG": "zh_CN.UTF-8"}, "cn"),
    ("LANGUAGE C before Chinese", {"LANGUAGE": "C:zh_CN"}, "en"),
    ("LC_ALL over LANG", {"LC_ALL": "zh_CN.UTF-8", "LANG": "en_US.UTF-8"}, "cn"),
    ("POSIX locale", {"LANG": "POSIX"}, "en"),
]
for name, extra, language in language_cases:
    dump = os.path.join(work, name + ".json")
    code, err, _ = run(name, ["--headless", "--dump", dump], extra)
    text = open(dump).read() if os.path.isfile(dump) else ""
    shown = set(re.findall(r'"picture": *"c/menu/menu_\w+_(cn|en)\d*\.png"', text))
    check("language, " + name, code == 0 and shown == {language}, f"status {code}, menu pictures in {shown}: {err!r}")


# A window on a private X server.
server, display = xserver.start_xvfb(range(140, 200), "800x1200x24")
if not server:
    check("window on Xvfb", False, "cannot start Xvfb")
else:
    try:
        # ALSA asked for by name, on a machine without a sound card: its complaints go to the log.
        env, home = environment("window", {"DISPLAY": display, "SDL_AUDIODRIVER": "alsa"})
        proc = subprocess.Popen([game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                cwd=home)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "org.quorble.Quorble"],
                               env={**env, "DISPLAY": display}, capture_output=True, text=True, timeout=30)
        window = found.stdout.split()[0] if found.stdout.split() else ""
        # The icon comes just after the first frame.
        props = ""
        for _ in range(100 if window else 0):
            props = subprocess.run(["xprop", "-id", window, "WM_CLASS", "_NET_WM_ICON"], env=env,
                                   capture_output=True, text=True).stdout
            if "_NET_WM_ICON(CARDINAL) = " in props:
                break
            time.sleep(0.05)
        check("window class is the desktop entry's", 'WM_CLASS(STRING) = "' in props and '"org.quorble.Quorble"' in props,
              props or found.stderr)
        check("window carries the icon", "_NET_WM_ICON(CARDINAL) = " in props, props)
        # Keys reach a page while it animates, when the loop takes the events once a frame: the
        # timed game (the menu's fourth button) takes typed letters onto its word row. Without a
        # window manager the keyboard follows the pointer.
        if window:
            for chain in (["mousemove", "--window", window, "100", "100"], ["key", "4"], ["sleep", "1.5"],
                          ["type", "--delay", "40", "abcdefghijklmnopqrstuvwxyz"]):
                subprocess.run(["xdotool", *chain], env=env, timeout=30)
        # The menu's music opens the sound device within moments.
        time.sleep(2)
        xserver.end_process(proc, 15)
        err = proc.stderr.read()
        log_path = os.path.join(home, ".local/state/quorble/quorble.log")
        log = open(log_path).read() if os.path.isfile(log_path) else ""
        check("typed letters reach the animating timed game", "update word label1:" in log,
              f"log lines of the word row: {[l for l in log.splitlines() if 'word label' in l][-3:]}")
        check("ALSA's messages stay out of the terminal", "ALSA lib" not in err and "audio: ALSA" in log,
              f"standard error: {err!r}; audio lines in the log: {[l for l in log.splitlines() if 'audio:' in l]}")
    finally:
        xserver.stop_xvfb(server)

if failures:
    print(f"{len(failures)} case(s) failed: {', '.join(failures)}")
    sys.exit(1)
print("every case shows what it should")
