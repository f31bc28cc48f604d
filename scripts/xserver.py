"""A private X server (Xvfb) on a free display, for runs of the game's window that must not
touch the desktop of whoever runs them (scripts/measure-desktop.py, the window tests)."""
import os
import subprocess
import time


def start_xvfb(displays=range(90, 200), screen="1280x1024x24"):
    """Starts Xvfb on the first free display of `displays`: the server and its name (":N"),
    or (None, None) when none would start."""
    for display in displays:
        if os.path.exists(f"/tmp/.X11-unix/X{display}") or os.path.exists(f"/tmp/.X{display}-lock"):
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
