"""A private X server (Xvfb) on a free display, for runs of the game's window that must not
touch the desktop of whoever runs them (scripts/measure-desktop.py, the window tests)."""
import os
import subprocess
import time


def display_in_use(display):
    """Whether a running X server holds the display. A server that was killed leaves its lock
    file and socket behind; a lock naming a process that is gone is stale (Xvfb replaces it),
    so a killed server never takes its display out of use for good."""
    try:
        with open(f"/tmp/.X{display}-lock") as f:
            pid = int(f.read().strip() or 0)
    except FileNotFoundError:
        return os.path.exists(f"/tmp/.X11-unix/X{display}")
    except (OSError, ValueError):
        return True
    if pid <= 0:
        return True
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    return True


def unused_display(displays=range(300, 400)):
    """A display number ":N" that no X server holds now nor left behind: neither its lock file
    nor its socket exists, and no process listens on its abstract socket (a Linux server
    listens there too, even once its socket file is gone). Checked at the call. start_xvfb's
    callers take their displays below 300, so a display found here stays free while a run
    uses it as one with no server behind it. None when every display of `displays` is taken."""
    try:
        with open("/proc/net/unix") as f:
            listening = f.read()
    except OSError:
        listening = ""
    for display in displays:
        if os.path.lexists(f"/tmp/.X{display}-lock") or os.path.lexists(f"/tmp/.X11-unix/X{display}"):
            continue
        if f"@/tmp/.X11-unix/X{display}\n" in listening:
            continue
        return f":{display}"
    return None


def end_process(proc, timeout):
    """Asks a child process to leave (SIGTERM) and waits up to `timeout` seconds for it; one
    still running then is killed."""
    proc.terminate()
    try:
        proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def stop_xvfb(proc):
    """Ends a server start_xvfb started, letting it remove its lock file and socket."""
    end_process(proc, 10)


def start_xvfb(displays=range(90, 200), screen="1280x1024x24"):
    """Starts Xvfb on the first free display of `displays`: the server and its name (":N"),
    or (None, None) when none would start."""
    for display in displays:
        if display_in_use(display):
            continue
        proc = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", screen, "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                return proc, f":{display}"
            if proc.poll() is not None:
                break
            time.sleep(0.05)
        proc.kill()
    return None, None
