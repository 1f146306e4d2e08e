#!/usr/bin/env python3
"""Kills the real game program with SIGKILL at random moments, many of them while it writes its
save, profile and settings files, and checks after every kill that nothing the player had is lost.

Run by scripts/killtest.sh, which builds the program; by hand:
    scripts/killtest.py --program build/release/game/hxgame --content build/release/content/sample

The game runs under its own Xvfb display and is played through the X server's test extension
(pointer moves, clicks), as a player would: past the logos, Play, clicks in the scenes, the game
menu, the settings window and back to the main menu. Kills come in three kinds: at a random time;
a moment after the program starts writing a file of the saves folder (seen through inotify); and
a moment after SIGTERM, while the quit writes the save, the profiles and the settings. Every few
runs the user folder starts empty, so the first play is killed too.

After every kill the saves folder must hold only complete files: every ".prf" a whole profile
whose uid names the file, "settings.xml" whole, every ".save" exactly as long as its header says;
the profile that was there before the kill is still there with the same uid and name, and its save
is still there. The next start must continue from that save: no message that the game cannot be
loaded, no file set aside (".bad"). Every tenth run ends with a clean quit instead, and its whole
log is read for the same complaints. The exit status is 0 when nothing was lost.
"""

import argparse
import ctypes
import ctypes.util
import os
import random
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

SCREEN_W, SCREEN_H = 1280, 800

# Places on the design screen (1280 x 800, which the full-screen window fills 1:1 on this display).
PLAY = (290, 292)            # main menu: Play
MENU_OPTIONS = (290, 382)    # main menu: Options
OPTIONS_OK = (759, 626)      # options window: OK
GAME_MENU = (155, 770)       # side panel: the game menu
RESUME = (639, 353)          # game menu: Resume
SETTINGS = (639, 431)        # game menu: Settings
TO_MAIN_MENU = (639, 509)    # game menu: Main menu
DAMAGE_OK = (640, 506)       # damaged-profile notice: OK
NOTICE_OK = (425, 506)       # one-button notice: OK

# By then the start after a kill has pressed Play and loaded the save, or said why not.
LOAD_CHECK = 7.5
SAVE_HEADER = 208
MINIGAME_STATE = 7684
PROFILE_ATTRIBUTES = ("name", "uid", "sound_vol", "music_vol", "voice_vol", "custom_cursors",
                      "difficulty", "completed")
UID = re.compile(r"^[0-9a-z]{8}$")
# What the game logs or shows when it could not use a file of the saves folder.
COMPLAINTS = ("does not load", "Damaged profile", "header does not match", "Cannot load the game",
              "could not be written", "could not be set aside", "Cannot write file to save",
              "Cannot open file to save", "cannot be read", "repeats the uid")


class Display:
    """A private Xvfb server and fake input through its XTEST extension."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24",
             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
            self.server.kill()
            sys.exit("killtest: Xvfb did not start")
        self.name = ":" + number.decode().strip()
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        try:
            self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        except OSError:
            self.server.kill()
            sys.exit("killtest: libXtst (the X test extension's library) is missing")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        for fn in ("XTestFakeMotionEvent",):
            getattr(self.xtst, fn).argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                               ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.x11 = x11
        self.dpy = x11.XOpenDisplay(self.name.encode())
        if not self.dpy:
            self.server.kill()
            sys.exit("killtest: cannot open the Xvfb display")

    def click(self, point):
        x, y = point
        self.xtst.XTestFakeMotionEvent(self.dpy, 0, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XFlush(self.dpy)

    def close(self):
        self.server.terminate()
        try:
            self.server.wait(5)
        except subprocess.TimeoutExpired:
            self.server.kill()


class Watch:
    """inotify on the saves folder: which files the program is writing right now."""

    IN_MODIFY, IN_CLOSE_WRITE, IN_OPEN = 0x2, 0x8, 0x20
    IN_MOVED_FROM, IN_MOVED_TO, IN_CREATE, IN_DELETE = 0x40, 0x80, 0x100, 0x200

    def __init__(self):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0:
            sys.exit("killtest: inotify is not available")
        self.wd = None
        self.folder = None
        self.reset()

    def reset(self):
        self.open = set()      # temporary files opened and not yet renamed into place
        self.starts = 0        # writes begun since the last reset
        self.finished = []     # files renamed into place since the last reset

    def follow(self, folder):
        if self.folder == folder and self.wd is not None:
            return True
        if not os.path.isdir(folder):
            return False
        mask = self.IN_OPEN | self.IN_CLOSE_WRITE | self.IN_MOVED_FROM | self.IN_MOVED_TO | \
            self.IN_CREATE | self.IN_DELETE | self.IN_MODIFY
        wd = self.libc.inotify_add_watch(self.fd, folder.encode(), mask)
        if wd < 0:
            return False
        self.wd, self.folder = wd, folder
        return True

    def forget(self):
        if self.wd is not None:
            self.libc.inotify_rm_watch(self.fd, self.wd)
        self.wd, self.folder = None, None
        self.drain()

    def drain(self):
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return
            at = 0
            while at + 16 <= len(data):
                _, mask, _, length = struct.unpack_from("iIII", data, at)
                name = data[at + 16:at + 16 + length].split(b"\0")[0].decode(errors="replace")
                at += 16 + length
                if name.endswith(".tmp"):
                    if mask & (self.IN_OPEN | self.IN_CREATE) and name not in self.open:
                        self.open.add(name)
                        self.starts += 1
                    if mask & (self.IN_MOVED_FROM | self.IN_DELETE):
                        self.open.discard(name)
                elif mask & self.IN_MOVED_TO:
                    self.finished.append(name)


def parse_save(path):
    """None when the file is a whole save, else what is wrong with it."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < SAVE_HEADER:
        return f"{len(data)} bytes, shorter than the header"
    for offset in (0, 96):
        length, capacity = struct.unpack_from("<HH", data, offset)
        if capacity != 88 or length >= 88 or data[offset + 8 + length] != 0:
            return f"the id at {offset} is not a whole fixed string"
    if data[8] == 0:
        return "no level id"
    level, hud, minigames, stack = struct.unpack_from("<IIII", data, 192)
    if minigames != MINIGAME_STATE:
        return f"minigame size {minigames}"
    expected = SAVE_HEADER + level + hud + minigames + stack
    if expected != len(data):
        return f"{len(data)} bytes where the header says {expected}"
    return None


def parse_profile(path):
    """(profile attributes, None) or (None, what is wrong)."""
    try:
        root = ET.parse(path).getroot()
    except (ET.ParseError, OSError) as error:
        return None, f"not XML: {error}"
    missing = [a for a in PROFILE_ATTRIBUTES if a not in root.attrib]
    if root.tag != "Profile" or missing:
        return None, f"element {root.tag}, missing {missing}"
    uid = root.attrib["uid"]
    if not UID.match(uid) or os.path.basename(path) != uid + ".prf":
        return None, f"uid {uid!r} does not name the file"
    return dict(root.attrib), None


def parse_settings(path):
    try:
        root = ET.parse(path).getroot()
    except (ET.ParseError, OSError) as error:
        return None, f"not XML: {error}"
    if root.tag != "GameSettings" or "screen_mode" not in root.attrib or \
            "preserve_aspect_ratio" not in root.attrib:
        return None, f"element {root.tag} without its attributes"
    return dict(root.attrib), None


class KillTest:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.work = os.path.abspath(args.work)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(os.path.join(self.work, "run"), mode=0o700)
        self.display = Display()
        self.watch = Watch()
        self.losses = []
        self.figures = {"kills": 0, "hit a write": 0, "hit the quit": 0, "fresh folders": 0,
                        "first plays killed": 0, "clean quits": 0, "saves written": 0,
                        "profiles written": 0, "settings written": 0, "continued from a save": 0,
                        "leftover temporary files": 0}
        self.hits_by_file = {}
        self.folder_index = 0
        self.fresh_folder()

    # --- the user folder ---------------------------------------------------------------------

    def fresh_folder(self):
        self.folder_index += 1
        self.xdg = os.path.join(self.work, f"user{self.folder_index:03}")
        os.makedirs(self.xdg)
        self.figures["fresh folders"] += 1
        self.uid = None          # the profile kept on disk, once there is one
        self.name = None
        self.had_save = False    # that profile's save was on disk at the last check
        self.known_bad = set()
        self.known_tmp = {}

    def user_folder(self):
        for company in sorted(os.listdir(self.xdg)) if os.path.isdir(self.xdg) else []:
            for product in sorted(os.listdir(os.path.join(self.xdg, company))):
                path = os.path.join(self.xdg, company, product)
                if os.path.isdir(path):
                    return path
        return None

    def saves_folder(self):
        user = self.user_folder()
        return os.path.join(user, "saves") if user else None

    def log_text(self):
        user = self.user_folder()
        try:
            with open(os.path.join(user, "log.hxlog"), encoding="utf-8", errors="replace") as f:
                return f.read()
        except (OSError, TypeError):
            return ""

    def lose(self, run, what):
        line = f"run {run}: {what}"
        print("LOSS " + line, flush=True)
        self.losses.append(line)

    # --- the program -------------------------------------------------------------------------

    def start(self):
        env = dict(os.environ)
        env.update({"DISPLAY": self.display.name, "SDL_VIDEODRIVER": "x11", "SDL_AUDIODRIVER": "dummy",
                    "ALSOFT_DRIVERS": "null", "PULSE_SERVER": "unix:/nonexistent/hx-no-sound-server",
                    "XDG_DATA_HOME": self.xdg, "XDG_RUNTIME_DIR": os.path.join(self.work, "run")})
        env.pop("WAYLAND_DISPLAY", None)
        self.watch.reset()
        return subprocess.Popen([self.args.program, self.args.content], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def plan(self):
        """The clicks of one run: past the logos to Play, then a random walk through the game."""
        # A loaded machine starts slowly: Play is pressed until well after the logos could be gone.
        steps = [(1.0 + 0.5 * i, PLAY) for i in range(11)]
        t = 6.4
        while t < 40:
            roll = self.rng.random()
            if roll < 0.45:
                steps.append((t, (self.rng.randrange(0, SCREEN_W), self.rng.randrange(0, 700))))
            elif roll < 0.65:
                steps += [(t, GAME_MENU), (t + 0.5, RESUME)]
            elif roll < 0.80:
                steps += [(t, GAME_MENU), (t + 0.5, SETTINGS), (t + 1.0, OPTIONS_OK),
                          (t + 1.5, RESUME)]
            else:
                # Back to the main menu (a save), its options (the profiles and settings), then
                # Play again, which continues from the save just written.
                steps += [(t, GAME_MENU), (t + 0.5, TO_MAIN_MENU), (t + 1.2, MENU_OPTIONS),
                          (t + 1.7, OPTIONS_OK), (t + 2.2, PLAY)]
                t += 1.5
            t += self.rng.uniform(0.3, 1.5)
        return sorted(steps)

    def run_once(self, run, kind):
        """One start of the program, ended by the kind of kill asked for, or by a clean quit."""
        saves = self.saves_folder()
        before_bad = set(self.list_saves(saves, ".bad")) if saves else set()
        had_save = self.had_save
        process = self.start()
        started = time.monotonic()
        steps = self.plan()
        kill_at = {"random": self.rng.uniform(0.3, 16.0), "quit": self.rng.uniform(2.0, 14.0),
                   "write": 22.0, "clean": self.rng.uniform(8.0, 14.0)}[kind]
        write_goal = self.rng.randint(1, 4)
        delay = self.rng.choice([0.0, 0.0, self.rng.uniform(0, 0.0005), self.rng.uniform(0, 0.003),
                                 self.rng.uniform(0, 0.02)])
        checked_load = False
        termed = False
        while True:
            now = time.monotonic() - started
            folder = self.saves_folder()
            if folder:
                self.watch.follow(folder)
            self.watch.drain()
            if process.poll() is not None:
                break
            if kind == "write" and self.watch.starts >= write_goal:
                if delay:
                    time.sleep(delay)
                self.watch.drain()
                break
            if now >= kill_at:
                if kind in ("quit", "clean"):
                    process.send_signal(signal.SIGTERM)
                    termed = True
                    if kind == "quit":
                        time.sleep(delay)
                break
            # The start after a kill continues from the save: once Play has been pressed, the
            # load has either worked or said why not.
            if had_save and not checked_load and now > LOAD_CHECK:
                checked_load = True
                self.check_load(run, folder, before_bad)
            while steps and steps[0][0] <= now:
                point = steps.pop(0)[1]
                if folder and set(self.list_saves(folder, ".bad")) - before_bad - self.known_bad:
                    # The damaged-profile notice waits for its OK before the menu takes clicks.
                    self.display.click(DAMAGE_OK)
                self.display.click(point)
            ready, _, _ = select.select([self.watch.fd], [], [], 0.005)
        if kind == "clean":
            try:
                process.wait(30)
            except subprocess.TimeoutExpired:
                self.lose(run, "the program did not quit on SIGTERM within 30 s")
        alive = process.poll() is None
        if alive:
            process.send_signal(signal.SIGKILL)
            process.wait()
            self.figures["kills"] += 1
            if termed:
                self.figures["hit the quit"] += 1
            if self.uid is None:
                self.figures["first plays killed"] += 1
        elif kind != "clean":
            self.lose(run, f"the program ended by itself with status {process.returncode}")
        else:
            self.figures["clean quits"] += 1
        self.watch.drain()
        hit = sorted(self.watch.open)
        if alive and hit:
            self.figures["hit a write"] += 1
            for name in hit:
                key = "save" if ".save" in name else "profile" if ".prf" in name else "settings"
                self.hits_by_file[key] = self.hits_by_file.get(key, 0) + 1
        for name in self.watch.finished:
            key = "saves written" if name.endswith(".save") else \
                "profiles written" if name.endswith(".prf") else "settings written"
            self.figures[key] += 1
        if had_save and not checked_load and time.monotonic() - started > LOAD_CHECK:
            self.check_load(run, self.saves_folder(), before_bad)
        self.check_files(run, kind, hit)
        if kind == "clean":
            text = self.log_text()
            for complaint in COMPLAINTS:
                if complaint in text:
                    self.lose(run, f"the log of a clean run says '{complaint}'")
        return hit

    @staticmethod
    def list_saves(folder, suffix):
        try:
            return [n for n in os.listdir(folder) if n.endswith(suffix)]
        except (OSError, TypeError):
            return []

    def check_load(self, run, folder, before_bad):
        # Message boxes and error lines are flushed to the log at once; a failed load shows one.
        text = self.log_text()
        for complaint in COMPLAINTS:
            if complaint in text:
                self.lose(run, f"the start after a kill says '{complaint}'")
        new_bad = set(self.list_saves(folder, ".bad")) - before_bad - self.known_bad
        if new_bad:
            self.lose(run, f"the start after a kill set aside {sorted(new_bad)}")
        elif self.uid and os.path.exists(os.path.join(folder, self.uid + ".save")):
            self.figures["continued from a save"] += 1

    def check_files(self, run, kind, hit):
        folder = self.saves_folder()
        if folder is None or not os.path.isdir(folder):
            if self.uid is not None:
                self.lose(run, "the saves folder is gone")
            return
        names = sorted(os.listdir(folder))
        profiles = {}
        for name in names:
            path = os.path.join(folder, name)
            if name.endswith(".prf"):
                profile, wrong = parse_profile(path)
                if wrong:
                    self.lose(run, f"{name} is not whole ({wrong}) after a kill ({kind}, hit {hit})")
                else:
                    profiles[profile["uid"]] = profile
            elif name == "settings.xml":
                settings, wrong = parse_settings(path)
                if wrong:
                    self.lose(run, f"settings.xml is not whole ({wrong}) after a kill ({kind})")
                elif "current_profile_uid" in settings and self.uid and \
                        settings["current_profile_uid"] != self.uid:
                    self.lose(run, f"settings.xml names {settings['current_profile_uid']}, "
                                   f"not {self.uid}")
            elif name.endswith(".save"):
                wrong = parse_save(path)
                if wrong:
                    self.lose(run, f"{name} is not whole ({wrong}) after a kill ({kind}, hit {hit})")
            elif name.endswith(".bad"):
                if name not in self.known_bad:
                    self.known_bad.add(name)
                    self.lose(run, f"{name} was set aside")
            elif name.endswith(".tmp"):
                stat = os.stat(path)
                mark = (stat.st_ino, stat.st_mtime_ns, stat.st_size)
                if self.known_tmp.get(name) != mark:
                    self.known_tmp[name] = mark
                    self.figures["leftover temporary files"] += 1
        if self.uid is None:
            if len(profiles) > 1:
                self.lose(run, f"a first play left {len(profiles)} profiles")
            if profiles:
                self.uid, profile = next(iter(profiles.items()))
                self.name = profile["name"]
        else:
            profile = profiles.get(self.uid)
            if profile is None:
                self.lose(run, f"the profile {self.uid} is gone after a kill ({kind}, hit {hit})")
            elif profile["name"] != self.name:
                self.lose(run, f"the profile's name changed from {self.name!r} to {profile['name']!r}")
            if len(profiles) > 1:
                self.lose(run, f"{len(profiles)} profiles where there was one")
        save = self.uid is not None and os.path.exists(os.path.join(folder, self.uid + ".save"))
        if self.had_save and not save:
            self.lose(run, f"the save of {self.uid} is gone after a kill ({kind}, hit {hit})")
        self.had_save = save

    # --- the whole run -----------------------------------------------------------------------

    def run(self):
        run = 0
        while self.figures["kills"] < self.args.kills:
            run += 1
            if run > 1 and run % self.args.fresh_every == 1:
                self.fresh_folder()
            if run % 10 == 0:
                kind = "clean"
            else:
                kind = self.rng.choices(["random", "write", "quit"], weights=[3, 5, 2])[0]
            hit = self.run_once(run, kind)
            print(f"run {run:4}: {kind:6} kills {self.figures['kills']:4} hits "
                  f"{self.figures['hit a write']:4} {' '.join(hit)}", flush=True)
        self.display.close()
        print()
        for key, value in self.figures.items():
            print(f"{key:26} {value}")
        print(f"{'writes hit, by file':26} " +
              ", ".join(f"{k} {v}" for k, v in sorted(self.hits_by_file.items())))
        print(f"{'losses':26} {len(self.losses)}")
        for line in self.losses:
            print("  " + line)
        return 1 if self.losses else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--work", default="killtest")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--fresh-every", type=int, default=20)
    args = parser.parse_args()
    sys.exit(KillTest(args).run())


if __name__ == "__main__":
    main()
