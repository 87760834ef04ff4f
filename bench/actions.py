#!/usr/bin/env python3
"""The cost of one action, side by side in one run, each as a ratio against
a reference measured in the same rounds:

  one delete, one restore, one add    at 100,000 fonts against the same at
                                      1,000 fonts (target <= 3)
  adding K files in one line          against K times one add, at 1,000 and at
                                      100,000 fonts (target <= 1.25: K adds
                                      cost K times one, not K times a folder)
  restoring every kept font, 1,000    against one mv of the same files
                                      (target <= 20)
  adding 1,000 fonts in one drop      against one cp and one fc-scan of the
                                      same files (target <= 3)
  a drop of 1,000 files               against a drop of 100 (target <= 11:
                                      the cost grows with the files, no faster)
  batch runs of a drop of 1, 20, 1,000
                                      counted by an interpreter that notes
                                      each run (target <= 8, whatever the
                                      number of files)
  adding 20 fonts in one drop to a    against one cp of them and one fc-cache
  GLYPHDESK_FONTS folder              of the folder (target <= 1.5)

An action is timed from the key that confirms it to the screen that shows
its outcome on row 1: the tool runs with its keys written into a pipe, and
the keys before the confirming one are written and taken (the tool waits on
its standard input, the pipe is empty) before the clock starts. The outcome
is read from the screen log, which holds every screen the tool waited on.

The fonts it adds, deletes and restores are real fonts, each with a family
of its own, so that every action registers or unregisters its value; the
rest of the fonts folder is empty files of the sizes a listing sorts by.

A drop is the paths of the files, each in single quotes, on one line, as a
terminal gives several dropped files; the fonts of a drop are real fonts of
families of their own.

Usage: bench/actions.py [BIN_FOLDER] [--fonts TEST_FONTS] [--rounds N]
                        [--restore-all-rounds N] [--k K] [--drop-rounds N]
                        [--only actions,restore-all,drops]
"""

import argparse
import fcntl
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

CTRL_P = "\x10"
DELETED = "字体 %s 删除成功！"
RESTORED = "字体 %s 恢复成功！"
ADDED = "成功将 %s 字体加入系统字体库！"
ADDED_MANY = "成功将 %d 个字体加入系统字体库！"
ALL_RESTORED = "已全部恢复，请按任意键继续"
NOT_ALL_RESTORED = "个字体没有恢复，仍保存在备份文件夹中"
BIGGEST = "Biggest.ttf"  # the first row of a listing by size, largest first
WAITING_SYSCALLS = {0, 7, 23, 270, 271}  # read, poll, select, pselect6, ppoll
FONTS_KEY = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
PROBE_FAMILY = "Sans 10"  # in the full name of the test font that others are made of


def family_font(probe, number):
    """The bytes of the test font `probe` under a family of its own, "Probe
    F000042" for 42: the name written over in place, at its length (the font
    library does not check the name table's checksum)."""
    own = "F%06d" % number
    for encoding in ("ascii", "utf-16-be"):
        probe = probe.replace(PROBE_FAMILY.encode(encoding), own.encode(encoding))
    return probe, "GlyphDesk Probe %s (TrueType)" % own


def registry_text(values):
    """The stand-in's registry holding `values` (name, file) under the fonts key."""
    lines = ["REGEDIT4", "", "[%s]" % FONTS_KEY]
    lines += ['"%s"="%s"' % value for value in values]
    return "\n".join(lines) + "\n"


def make_fonts(folder, count, prefix):
    os.makedirs(folder, exist_ok=True)
    for i in range(1, count + 1):
        fd = os.open(os.path.join(folder, "%s %d.ttf" % (prefix, i)), os.O_CREAT | os.O_WRONLY,
                     0o644)
        os.ftruncate(fd, 1000 + i % 4000)  # sparse, all smaller than BIGGEST
        os.close(fd)


class Tool:
    """One run of the tool, its keys written into a pipe and its screens
    logged."""

    def __init__(self, program, env, cwd, log):
        self.log = log
        open(log, "wb").close()
        self.seen = 0
        env = dict(env, GLYPHDESK_SCREEN_LOG=log)
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        env=env, cwd=cwd)
        self.wait_for_keys()

    def send(self, keys):
        self.process.stdin.write(keys.encode("utf-8"))
        self.process.stdin.flush()

    def pending(self):
        count = fcntl.ioctl(self.process.stdin.fileno(), termios.FIONREAD, b"\0\0\0\0")
        return struct.unpack("i", count)[0]

    def waiting(self):
        try:
            with open("/proc/%d/syscall" % self.process.pid) as syscall:
                fields = syscall.read().split()
        except OSError:
            return False
        return bool(fields) and fields[0].isdigit() and int(fields[0]) in WAITING_SYSCALLS

    def wait_for_keys(self, limit=600.0):
        """Until every key written is taken and the tool waits for more."""
        deadline = time.monotonic() + limit
        calm = 0
        while calm < 3:
            if self.process.poll() is not None:
                sys.exit("actions: the tool ended (exit code %d)" % self.process.returncode)
            if time.monotonic() > deadline:
                sys.exit("actions: the tool did not come back to its keys")
            calm = calm + 1 if self.pending() == 0 and self.waiting() else 0
            time.sleep(0.001)
        self.skip_log()

    def skip_log(self):
        self.seen = os.path.getsize(self.log)

    def timed_key(self, key, *texts, limit=600.0):
        """Sends the confirming key; the seconds until a screen holds one of
        `texts`, and that text."""
        with open(self.log, "rb") as log:
            log.seek(self.seen)
            start = time.perf_counter()
            self.send(key)
            found = b""
            wanted = [text.encode("utf-8") for text in texts]
            while True:
                chunk = log.read()
                if chunk:
                    found += chunk
                    for text, raw in zip(texts, wanted):
                        if raw in found:
                            elapsed = time.perf_counter() - start
                            self.wait_for_keys()
                            return elapsed, text
                elif self.process.poll() is not None or time.perf_counter() - start > limit:
                    sys.exit("actions: no %r on the screen after the key; last screens:\n%s"
                             % (texts[0], found.decode("utf-8", "replace")[-1500:]))
                else:
                    time.sleep(0.0002)

    def keys(self, keys):
        self.send(keys)
        self.wait_for_keys()

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def median_ms(values):
    return statistics.median(values) * 1000.0


class Bench:
    def __init__(self, args):
        self.args = args
        self.bin = os.path.realpath(args.bin)
        self.tool = os.path.join(self.bin, "glyphdesk")
        if not os.access(self.tool, os.X_OK):
            sys.exit("actions: no program %s" % self.tool)
        fonts = args.fonts or os.path.join(os.path.dirname(self.bin), "test_fonts")
        try:
            with open(os.path.join(fonts, "GdProbe-10.ttf"), "rb") as probe:
                self.probe = probe.read()
        except OSError as error:
            sys.exit("actions: no test font: %s" % error)
        self.families = 0
        self.root = tempfile.mkdtemp(prefix="glyphdesk-actions.")
        self.failures = 0
        base = {k: v for k, v in os.environ.items() if not k.startswith("GLYPHDESK_")}
        base.update(USERPROFILE="C:\\Users\\bench", COMPUTERNAME="BENCH", GLYPHDESK_OPEN="")
        self.base_env = base
        self.drives = {}
        # A few kept fonts: the size of the fonts folder is what varies.
        for count in (1000, 100000):
            self.drives[count] = self.make_drive("drive-%d" % count, count, 10)
        self.work = os.path.join(self.root, "work")
        os.makedirs(self.work)
        self.k_names = ["n%02d.ttf" % i for i in range(1, args.k + 1)]
        for name in self.k_names + ["new.ttf"]:
            self.write_font(os.path.join(self.work, name))

    def write_font(self, path, padding=0):
        """A real font of a family of its own at `path`, `padding` bytes
        behind it; gives its registry value's name."""
        self.families += 1
        data, value = family_font(self.probe, self.families)
        with open(path, "wb") as out:
            out.write(data + os.urandom(padding))
        return value

    def make_drive(self, name, fonts, kept):
        drive = os.path.join(self.root, name)
        settings = os.path.join(drive, "Users", "bench", "Application Data", "Morvex", "GlyphDesk")
        os.makedirs(settings)
        open(os.path.join(settings, "Opinion.gdk"), "w").close()  # deleted fonts are kept
        folders = {"drive": drive, "fonts": os.path.join(drive, "Windows", "Fonts"),
                   "backup": os.path.join(settings, "DFonts")}
        make_fonts(folders["fonts"], fonts, "Font")
        make_fonts(folders["backup"], kept, "Kept")
        # Registered as an installed font is, so that deleting it unregisters.
        value = self.write_font(os.path.join(folders["fonts"], BIGGEST), 10000)
        folders["registry"] = os.path.join(drive, "Windows", "registry.reg")
        folders["registered"] = registry_text([(value, BIGGEST)])
        self.reset_registry(folders)
        return folders

    @staticmethod
    def reset_registry(drive):
        """The registry as the drive was made: what a round added goes."""
        with open(drive["registry"], "w", encoding="utf-8") as out:
            out.write(drive["registered"])

    def env(self, drive):
        return dict(self.base_env, GLYPHDESK_DRIVE_C=drive["drive"])

    def start(self, drive):
        return Tool(self.tool, self.env(drive), self.work, os.path.join(self.root, "screens.log"))

    def expect(self, what, got, wanted):
        if got != wanted:
            print("actions: %s ended with %r" % (what, got))
            self.failures += 1

    # -- one delete, one restore, one add, K adds -------------------------
    def one_round(self, count):
        """Deletes the biggest font, restores it, adds one file and then K;
        the fonts folder is as it was after the round."""
        drive = self.drives[count]
        tool = self.start(drive)
        times = {}
        tool.keys("322")  # the delete screen, by size, largest first
        tool.keys("1")
        times["delete"], got = tool.timed_key("\r", DELETED % BIGGEST, "没有删除")
        self.expect("the delete", got, DELETED % BIGGEST)
        tool.keys(CTRL_P)
        tool.keys("622")  # the restore screen, by size: the biggest again
        tool.keys("1")
        times["restore"], got = tool.timed_key("\r", RESTORED % BIGGEST, "没有恢复")
        self.expect("the restore", got, RESTORED % BIGGEST)
        tool.keys(CTRL_P)
        tool.keys("2new.ttf")
        times["add"], got = tool.timed_key("\r", ADDED % "new.ttf", "未能将")
        self.expect("the add", got, ADDED % "new.ttf")
        # A terminal gives several dropped files each in single quotes.
        tool.keys(" ".join("'%s'" % name for name in self.k_names))
        times["add k"], got = tool.timed_key("\r", ADDED_MANY % len(self.k_names), "未能将")
        self.expect("the add of K files", got, ADDED_MANY % len(self.k_names))
        tool.close()
        for name in self.k_names + ["new.ttf"]:
            os.unlink(os.path.join(drive["fonts"], name))
        self.reset_registry(drive)
        return times

    def actions(self):
        figures = {count: {} for count in self.drives}
        big_rounds = max(1, self.args.rounds // 4)
        for i in range(self.args.rounds):
            for count in self.drives:
                if count == 100000 and i >= big_rounds:
                    continue
                for what, seconds in self.one_round(count).items():
                    figures[count].setdefault(what, []).append(seconds)
        for what in ("delete", "restore", "add"):
            self.row("one %s, 100,000 fonts" % what, figures[100000][what],
                     "the same, 1,000 fonts", figures[1000][what], 3.0)
        k = len(self.k_names)
        for count in self.drives:
            ones = [seconds * k for seconds in figures[count]["add"]]
            self.row("%d files in one add, %s fonts" % (k, format(count, ",")),
                     figures[count]["add k"], "%d x one add" % k, ones, 1.25)

    # -- restoring everything ---------------------------------------------
    def restore_all(self):
        drive = self.make_drive("drive-restore-all", 0, 0)
        os.unlink(os.path.join(drive["fonts"], BIGGEST))
        drive["registered"] = registry_text([])
        self.reset_registry(drive)
        # Real fonts, so that restoring each registers it again.
        for i in range(1, 1001):
            self.write_font(os.path.join(drive["backup"], "Kept %d.ttf" % i))
        kept = sorted(os.listdir(drive["backup"]))
        tool_times, mv_times = [], []
        for _ in range(self.args.restore_all_rounds):
            tool = self.start(drive)
            tool.keys("71")  # uninstall, yes; the question: restore them all?
            seconds, got = tool.timed_key("1", ALL_RESTORED, NOT_ALL_RESTORED, limit=3600.0)
            tool.close()  # the keys end at "any key": nothing is uninstalled
            self.expect("restoring everything", got, ALL_RESTORED)
            tool_times.append(seconds)
            self.move_back(drive, kept)
            self.reset_registry(drive)
            start = time.perf_counter()
            subprocess.run(["mv", "-t", drive["fonts"]] +
                           [os.path.join(drive["backup"], name) for name in kept], check=True)
            mv_times.append(time.perf_counter() - start)
            self.move_back(drive, kept)
        self.row("restore all, 1,000 fonts", tool_times, "one mv of the 1,000", mv_times, 20.0)

    @staticmethod
    def move_back(drive, kept):
        for name in kept:
            source = os.path.join(drive["fonts"], name)
            if os.path.exists(source):
                os.rename(source, os.path.join(drive["backup"], name))

    # -- drops of many files -----------------------------------------------
    def drop_sources(self, count):
        """`count` real fonts of families of their own in work/drop-COUNT;
        their paths as the drop gives them (relative to the work folder)."""
        folder = os.path.join(self.work, "drop-%d" % count)
        os.makedirs(folder, exist_ok=True)
        names = ["d%04d.ttf" % i for i in range(1, count + 1)]
        for name in names:
            self.write_font(os.path.join(folder, name))
        return folder, names

    def drop(self, drive, folder, names, env=None):
        """One add of `names` in one drop; the seconds from its Enter to the
        screen that says they arrived, and the batch runs meanwhile when the
        interpreter counts them. The fonts folder and the registry are as
        they were afterwards."""
        tool = Tool(self.tool, env or self.env(drive), self.work,
                    os.path.join(self.root, "screens.log"))
        base = os.path.basename(folder)
        tool.keys("2" + " ".join("'%s/%s'" % (base, name) for name in names))
        runs_file = os.path.join(self.root, "runs")
        before = os.path.getsize(runs_file) if os.path.exists(runs_file) else 0
        wanted = ADDED % names[0] if len(names) == 1 else ADDED_MANY % len(names)
        seconds, got = tool.timed_key("\r", wanted, "未能将", "已加入", limit=3600.0)
        after = os.path.getsize(runs_file) if os.path.exists(runs_file) else 0
        self.expect("the drop of %d files" % len(names), got, wanted)
        tool.close()
        for name in names:
            path = os.path.join(drive["fonts"], name)
            if os.path.exists(path):
                os.unlink(path)
        self.reset_registry(drive)
        return seconds, after - before

    def copy_and_scan(self, folder, names):
        """One cp of the files into a fresh folder and one fc-scan of them."""
        target = os.path.join(self.root, "cp-target")
        shutil.rmtree(target, ignore_errors=True)
        os.makedirs(target)
        paths = [os.path.join(folder, name) for name in names]
        start = time.perf_counter()
        subprocess.run(["cp", "-t", target] + paths, check=True)
        subprocess.run(["fc-scan", "--format", ""] + paths, check=True,
                       stdout=subprocess.DEVNULL)
        return time.perf_counter() - start

    def drops(self):
        if not shutil.which("fc-scan") or not shutil.which("fc-cache"):
            sys.exit("actions: fc-scan and fc-cache are needed (Debian: fontconfig)")
        drive = self.make_drive("drive-drops", 0, 0)
        os.unlink(os.path.join(drive["fonts"], BIGGEST))
        drive["registered"] = registry_text([])
        self.reset_registry(drive)
        sources = {count: self.drop_sources(count) for count in (1, 20, 100, 1000)}
        rounds = self.args.drop_rounds
        times = {count: [] for count in (100, 1000)}
        references = []
        for _ in range(rounds):
            for count in (100, 1000):
                times[count].append(self.drop(drive, *sources[count])[0])
            references.append(self.copy_and_scan(*sources[1000]))
        self.row("add 1,000 fonts in one drop", times[1000], "cp + fc-scan of them",
                 references, 3.0)
        self.row("a drop of 1,000 files", times[1000], "a drop of 100", times[100], 11.0)
        # Batch runs, counted by an interpreter that notes each one.
        counting = os.path.join(self.root, "counting-cmd")
        with open(counting, "w") as script:
            script.write('#!/bin/sh\necho >>"%s"\nexec "%s" "$@"\n'
                         % (os.path.join(self.root, "runs"),
                            os.path.join(self.bin, "glyphdesk-cmd")))
        os.chmod(counting, 0o755)
        env = dict(self.env(drive), GLYPHDESK_INTERPRETER=counting)
        for count in (1, 20, 1000):
            runs = self.drop(drive, *sources[count], env=env)[1]
            self.count_row("batch runs, a drop of %s" % format(count, ","), runs, 8)
        self.desktop_drop(sources[20])

    def desktop_drop(self, source):
        """20 fonts in one drop into a fonts folder of the desktop's, which
        fontconfig caches, against one cp of them and one fc-cache."""
        folder, names = source
        drive = self.make_drive("drive-desktop", 0, 0)
        drive["registered"] = registry_text([])
        desktop = os.path.join(self.root, "desktop-fonts")
        cache = os.path.join(self.root, "desktop-cache")
        conf = os.path.join(self.root, "desktop-fonts.conf")
        with open(conf, "w") as out:
            out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                      "<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n"
                      % (desktop, cache))
        drive["fonts"] = desktop
        env = dict(self.env(drive), GLYPHDESK_FONTS=desktop, FONTCONFIG_FILE=conf)
        fc_env = dict(os.environ, FONTCONFIG_FILE=conf)
        tool_times, reference = [], []
        for _ in range(self.args.drop_rounds):
            for fresh in (desktop, cache):
                shutil.rmtree(fresh, ignore_errors=True)
                os.makedirs(fresh)
            subprocess.run(["fc-cache", desktop], check=True, env=fc_env)
            tool_times.append(self.drop(drive, folder, names, env=env)[0])
            for fresh in (desktop, cache):
                shutil.rmtree(fresh, ignore_errors=True)
                os.makedirs(fresh)
            subprocess.run(["fc-cache", desktop], check=True, env=fc_env)
            start = time.perf_counter()
            subprocess.run(["cp", "-t", desktop] + [os.path.join(folder, n) for n in names],
                           check=True)
            subprocess.run(["fc-cache", desktop], check=True, env=fc_env)
            reference.append(time.perf_counter() - start)
        self.row("20 fonts, one drop, GLYPHDESK_FONTS", tool_times, "cp + one fc-cache",
                 reference, 1.5)

    # -- output ------------------------------------------------------------
    def count_row(self, what, count, target):
        verdict = "PASS" if count <= target else "FAIL"
        if verdict == "FAIL":
            self.failures += 1
        print("%-34s %11d     %-22s %14s  %7s  <= %-5g %s"
              % (what, count, "(runs)", "", "", target, verdict))
        sys.stdout.flush()

    def row(self, what, values, reference_name, reference, target):
        ours, theirs = median_ms(values), median_ms(reference)
        ratio = ours / theirs
        verdict = "PASS" if ratio <= target else "FAIL"
        if verdict == "FAIL":
            self.failures += 1
        print("%-34s %11.2f ms  %-22s %11.2f ms  %7.2f  <= %-5g %s"
              % (what, ours, reference_name, theirs, ratio, target, verdict))
        sys.stdout.flush()

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin", nargs="?", default="build/bin")
    parser.add_argument("--fonts", help="the test fonts (default: test_fonts beside BIN_FOLDER)")
    parser.add_argument("--rounds", type=int, default=20,
                        help="rounds at 1,000 fonts (a quarter of them at 100,000)")
    parser.add_argument("--restore-all-rounds", type=int, default=3)
    parser.add_argument("--k", type=int, default=20, help="files in the one add of many")
    parser.add_argument("--drop-rounds", type=int, default=3,
                        help="rounds of each drop of many files")
    parser.add_argument("--only", default="actions,restore-all,drops",
                        help="which parts to run, comma-separated")
    args = parser.parse_args()
    parts = set(args.only.split(","))
    bench = Bench(args)
    try:
        print("%-34s %14s  %-22s %14s  %7s  %s" % ("figure", "glyphdesk", "reference", "",
                                                  "ratio", "target"))
        if "actions" in parts:
            bench.actions()
        if "restore-all" in parts:
            bench.restore_all()
        if "drops" in parts:
            bench.drops()
    finally:
        bench.cleanup()
    return 1 if bench.failures else 0


if __name__ == "__main__":
    sys.exit(main())
