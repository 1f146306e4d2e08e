#!/usr/bin/env python3
"""Starts the real game again a moment after its running instance was sent SIGTERM, as a player
who closes the game and opens it again at once does, and checks that the new start comes up.

    scripts/restarttest.py --program build/test/game/hxgame --content build/test/content/sample

The game runs under its own Xvfb display (SDL's x11 driver, OpenAL's null device). Each run starts
the game, waits for its window, sends it SIGTERM, waits --delay seconds and starts it again. The
new start must show a window of its own once the first has ended; a start that ends without a
window while nothing else runs lost the player's start. With --stall the first is stopped (SIGSTOP)
right after its SIGTERM and continued that many seconds later, as a game that takes long to end
(a slow disk, a busy machine) does. Prints one line a run with what happened and when; the exit
status is 0 when every new start came up.
"""

import argparse
import os
import select
import shutil
import signal
import subprocess
import sys
import time


def start_display():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
         "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 1)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        sys.exit("restarttest: Xvfb did not start")
    return server, ":" + number.decode().strip()


def window_pids(display):
    """The processes that have a mapped top-level window on the display."""
    env = dict(os.environ, DISPLAY=display)
    tree = subprocess.run(["xwininfo", "-root", "-children"], env=env, capture_output=True, text=True)
    pids = set()
    for line in tree.stdout.splitlines():
        words = line.split()
        if not words or not words[0].startswith("0x"):
            continue
        state = subprocess.run(["xwininfo", "-id", words[0]], env=env, capture_output=True, text=True)
        if "IsViewable" not in state.stdout:
            continue
        prop = subprocess.run(["xprop", "-id", words[0], "_NET_WM_PID"], env=env, capture_output=True,
                              text=True)
        value = prop.stdout.split("=")[-1].strip()
        if value.isdigit():
            pids.add(int(value))
    return pids


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--work", default="build/restarttest")
    parser.add_argument("--delay", type=float, default=1.0)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--limit", type=float, default=90.0, help="seconds a start may take")
    parser.add_argument("--stall", type=float, default=0.0, help="seconds the ending one is stopped")
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "run"), mode=0o700)
    server, display = start_display()
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
               ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.abspath(os.path.join(args.work, "xdg")),
               XDG_RUNTIME_DIR=os.path.abspath(os.path.join(args.work, "run")),
               LSAN_OPTIONS="detect_leaks=0")
    failures = 0
    try:
        first = subprocess.Popen([args.program, args.content], env=env)
        began = time.monotonic()
        while first.pid not in window_pids(display):
            if first.poll() is not None or time.monotonic() - began > args.limit:
                sys.exit("restarttest: the first start showed no window")
            time.sleep(0.2)
        for run in range(args.runs):
            time.sleep(2)  # the main menu is up and idle
            first.send_signal(signal.SIGTERM)
            termed = time.monotonic()
            stalled = args.stall > 0
            if stalled:
                first.send_signal(signal.SIGSTOP)
            time.sleep(args.delay)
            second = subprocess.Popen([args.program, args.content], env=env)
            started = time.monotonic()
            first_end = window_at = second_end = None
            while time.monotonic() - started < args.limit:
                if stalled and time.monotonic() - termed >= args.stall:
                    first.send_signal(signal.SIGCONT)
                    stalled = False
                if first_end is None and first.poll() is not None:
                    first_end = time.monotonic() - termed
                if second.poll() is not None:
                    second_end = time.monotonic() - started
                    break
                if second.pid in window_pids(display):
                    window_at = time.monotonic() - started
                    break
                time.sleep(0.1)
            if stalled:
                first.send_signal(signal.SIGCONT)
            if first_end is None:
                try:
                    first.wait(args.limit)
                    first_end = time.monotonic() - termed
                except subprocess.TimeoutExpired:
                    pass
            text = f"run {run}: the first ended {first_end:.1f} s after SIGTERM; " if first_end is not None \
                else f"run {run}: the first had not ended {args.limit:.0f} s after SIGTERM; "
            if window_at is not None:
                print(text + f"the new start showed its window after {window_at:.1f} s")
            elif second_end is not None:
                print(text + f"the new start ended after {second_end:.1f} s with status "
                      f"{second.returncode} and no window")
                failures += 1
            else:
                print(text + f"the new start showed no window within {args.limit:.0f} s")
                failures += 1
            sys.stdout.flush()
            if second.poll() is not None:
                second = subprocess.Popen([args.program, args.content], env=env)
                began = time.monotonic()
                while second.pid not in window_pids(display) and second.poll() is None and \
                        time.monotonic() - began < args.limit:
                    time.sleep(0.2)
            first = second
        first.send_signal(signal.SIGTERM)
        first.wait(args.limit)
    finally:
        server.terminate()
        server.wait(10)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
