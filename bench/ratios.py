#!/usr/bin/env python3
"""Side by side, in one run, the figures the POSIX build is held to, each as a
ratio against a reference measured in the same rounds (the machine may be
shared, so times alone say little):

  start-up to the first screen        against an empty C++ program
  a whole listing of 1,000 and of     against sh -c 'ls -l --sort=size DIR > FILE'
  100,000 fonts, start-up and exit    on the same folder
  included
  key to redrawn screen in tmux       against a bash loop that reads a key and
  (80 x 22)                           prints 22 lines
  the tool's peak memory at 100,000   (a size, no ratio)
  fonts

Each row gives the medians over interleaved rounds, the ratio and the target.
Start-up and the listings run with standard output not a terminal (nothing is
drawn) and the keys as a script on standard input.

Usage: bench/ratios.py [BIN_FOLDER] [--rounds N] [--big-rounds N] [--keys N]
"""

import argparse
import os
import selectors
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

KNOWN_NAMES = ["ARIAL.TTF", "ARIALBD.TTF", "COUR.TTF", "SIMHEI.TTF", "SIMSUN.TTC", "TIMES.TTF",
               "verdana.TTF", "georgia.TTF", "impact.TTF", "MSYH.TTF"]
MAIN_MENU = "欢迎使用Morvex - GlyphDesk软件"
# The listing menu, by size, largest first; back to the main menu; the exit
# screen, which clears the work files and reports away, and any key there.
LIST_KEYS = "12200x"
CHECK_KEYS = "1220"  # the same listing, but the report stays


def make_fonts(folder, count):
    os.makedirs(folder, exist_ok=True)
    for i in range(1, count + 1):
        name = KNOWN_NAMES[i - 1] if i <= len(KNOWN_NAMES) else "Font Family %d.ttf" % i
        fd = os.open(os.path.join(folder, name), os.O_CREAT | os.O_WRONLY, 0o644)
        os.ftruncate(fd, (i * 7919) % 5000000)  # sparse: sizes up to megabytes
        os.close(fd)


def timed(command, stdin_bytes=None, env=None, cwd=None, expect=(0,)):
    """Runs a command; returns its wall time in seconds."""
    start = time.perf_counter()
    done = subprocess.run(command, input=stdin_bytes, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, env=env, cwd=cwd)
    elapsed = time.perf_counter() - start
    if done.returncode not in expect:
        sys.exit("ratios: %s ended with %d: %s" % (command[0], done.returncode,
                                                   done.stderr.decode(errors="replace")))
    return elapsed


def median_ms(values):
    return statistics.median(values) * 1000.0


class Bench:
    def __init__(self, args):
        self.bin = os.path.realpath(args.bin)
        self.tool = os.path.join(self.bin, "glyphdesk")
        self.cmd = os.path.join(self.bin, "glyphdesk-cmd")
        for program in (self.tool, self.cmd):
            if not os.access(program, os.X_OK):
                sys.exit("ratios: no program %s" % program)
        self.args = args
        self.root = tempfile.mkdtemp(prefix="glyphdesk-ratios.")
        self.drive = os.path.join(self.root, "drive_c")
        self.work = os.path.join(self.root, "work")
        settings = os.path.join(self.drive, "Users", "bench", "Application Data", "Morvex",
                                "GlyphDesk")
        os.makedirs(settings)
        os.makedirs(self.work)
        open(os.path.join(settings, "Setting.gdk"), "w").close()
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith("GLYPHDESK_")}
        self.env.update(GLYPHDESK_DRIVE_C=self.drive, USERPROFILE="C:\\Users\\bench",
                        COMPUTERNAME="BENCH", GLYPHDESK_OPEN="")
        self.fonts = {}
        for count in (1000, 100000):
            folder = os.path.join(self.root, "fonts-%d" % count)
            make_fonts(folder, count)
            self.fonts[count] = folder
        self.rows = []

    def env_for(self, fonts=None, **extra):
        env = dict(self.env, **extra)
        if fonts:
            env["GLYPHDESK_FONTS"] = self.fonts[fonts]
        return env

    def start_tool(self, env, keys=b""):
        # The script of keys ends at the first key read (exit code 3) or the
        # exit screen ends the run (0).
        return timed([self.tool], keys, env, self.work, expect=(0, 3))

    # -- start-up ---------------------------------------------------------
    def startup(self):
        empty = self.empty_program()
        program = self.env_for(GLYPHDESK_INTERPRETER=self.cmd)
        self.start_tool(self.env)  # makes the drive's folders
        tool, reference, outside = [], [], []
        for _ in range(self.args.rounds):
            tool.append(self.start_tool(self.env))
            if empty:
                reference.append(timed([empty]))
            outside.append(self.start_tool(program))
        self.row("start-up to the first screen", tool, "empty C++ program", reference, 8.0)
        self.note("  the same start-up with glyphdesk-cmd started as a program: %.2f ms"
                  % median_ms(outside))

    def empty_program(self):
        compiler = os.environ.get("CXX") or shutil.which("c++") or shutil.which("g++")
        if not compiler:
            self.note("  (no C++ compiler: no empty program to compare start-up with)")
            return None
        source = os.path.join(self.root, "empty.cpp")
        with open(source, "w") as out:
            out.write("int main() { return 0; }\n")
        program = os.path.join(self.root, "empty")
        subprocess.run([compiler, "-O2", "-o", program, source], check=True)
        return program

    # -- whole listings ---------------------------------------------------
    def listing(self, count, rounds):
        env = self.env_for(fonts=count)
        report = os.path.join(self.work, "Fonts.Txt")
        ls_out = os.path.join(self.root, "ls.txt")
        ls_line = ["sh", "-c", 'ls -l --sort=size "$1" > "$2"', "sh", self.fonts[count], ls_out]
        self.start_tool(env, CHECK_KEYS.encode())
        rows = report_rows(report)
        tool, reference = [], []
        for _ in range(rounds):
            tool.append(self.start_tool(env, LIST_KEYS.encode()))
            reference.append(timed(ls_line))
        self.row("whole listing, %s fonts" % format(count, ","), tool,
                 "ls -l --sort=size line", reference, 0.5 if count == 1000 else 0.4)
        if rows != count:
            self.note("  the report holds %d rows of the %d files" % (rows, count))

    # -- key to redrawn screen -------------------------------------------
    def redraw(self):
        if not shutil.which("tmux"):
            self.note("key to redrawn screen: tmux is not installed")
            return
        trivial = os.path.join(self.root, "read_and_print.sh")
        with open(trivial, "w") as out:
            out.write(
                "lines() { for i in $(seq 1 22); do printf 'row %02d after key %s: "
                "%s' $i \"$1\" ..............................................; "
                "[ $i -lt 22 ] && printf '\\n'; done; }\n"
                "one=$(lines 1); zero=$(lines 0)\n"
                "stty -echo -icanon\n"
                "while IFS= read -rsn1 k; do\n"
                "  if [ \"$k\" = 1 ]; then printf '\\033[H%s' \"$one\"; "
                "else printf '\\033[H%s' \"$zero\"; fi\n"
                "done\n")
        tool_env = " ".join("%s=%s" % (k, shell_quote(v)) for k, v in
                            self.env_for().items() if k.startswith(("GLYPHDESK_", "USERPROFILE",
                                                                   "COMPUTERNAME")))
        tool_line = "cd %s && env %s %s" % (shell_quote(self.work), tool_env,
                                             shell_quote(self.tool))
        tool = KeyTimer(tool_line, MAIN_MENU).measure(self.args.keys)
        reference = KeyTimer("bash " + shell_quote(trivial), None).measure(self.args.keys)
        if tool and reference:
            self.row("key to redrawn screen, tmux 80 x 22", tool, "bash read-and-print loop",
                     reference, 1.2)

    # -- peak memory -----------------------------------------------------
    def memory(self):
        env = self.env_for(fonts=100000, GLYPHDESK_SCREEN_LOG=os.path.join(self.root, "mem.log"))
        log = env["GLYPHDESK_SCREEN_LOG"]
        open(log, "w").close()
        # GNU time gives the largest of the tool and its children (each child
        # a fork of the tool); the tool's own peak is its VmHWM once the
        # listing is back.
        largest_file = os.path.join(self.root, "largest")
        wrapper = [TIME, "-f", "%M", "-o", largest_file] if TIME else []
        run = subprocess.Popen(wrapper + [self.tool], stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
                               cwd=self.work)
        tool_pid = child_pid(run.pid) if TIME else run.pid
        run.stdin.write(b"122")
        run.stdin.flush()
        # Main menu, listing menu, order question, the listing menu again.
        own = None
        deadline = time.time() + 300
        while time.time() < deadline and tool_pid:
            with open(log, encoding="utf-8", errors="replace") as screens:
                if screens.read().count("----\n") >= 4:
                    own = vm_hwm_kib(tool_pid)
                    break
            time.sleep(0.01)
        run.stdin.close()
        run.wait()
        if own is None:
            self.note("peak memory: the listing did not come back")
            return
        self.rows.append(("tool's peak memory, 100,000 fonts", "%.1f MiB" % (own / 1024.0),
                          "", "", "", "<= 8 MiB", "met" if own <= 8 * 1024 else "MISSED"))
        if not TIME:
            self.note("  (no GNU time at %s: no peaks of the children)" % TIME_PATH)
            return
        self.note("  the largest process of that run, the tool or a forked interpreter child: "
                  "%.1f MiB" % (read_kib(largest_file) / 1024.0))
        # dir of the same folder by glyphdesk-cmd against the ls -l line.
        batch = os.path.join(self.work, "dir.bat")
        with open(batch, "wb") as out:
            out.write(b'@echo off\r\ndir "C:\\Windows\\Fonts" /o:-s > dir.txt\r\n')
        dir_peak = peak_kib([self.cmd, batch], env, self.work)
        ls_peak = peak_kib(["sh", "-c", 'ls -l --sort=size "$1" > "$2"', "sh",
                            self.fonts[100000], os.path.join(self.root, "ls.txt")],
                           env, self.work)
        self.note("  dir of 100,000 files: glyphdesk-cmd %.1f MiB, ls -l line %.1f MiB"
                  % (dir_peak / 1024.0, ls_peak / 1024.0))

    # -- output ------------------------------------------------------------
    def row(self, what, values, reference_name, reference, target):
        ours = median_ms(values)
        if reference:
            theirs = median_ms(reference)
            ratio = ours / theirs
            verdict = "met" if ratio <= target else "MISSED"
            self.rows.append((what, "%.2f ms" % ours, reference_name, "%.2f ms" % theirs,
                              "%.2f" % ratio, "<= %g" % target, verdict))
        else:
            self.rows.append((what, "%.2f ms" % ours, "", "", "", "<= %g" % target, ""))
        self.flush()

    def note(self, text):
        self.rows.append((text,))
        self.flush()

    def flush(self):
        for row in self.rows:
            if len(row) == 1:
                print(row[0])
            else:
                print("%-36s %11s  %-26s %10s  %6s  %-9s %s" % row)
        sys.stdout.flush()
        self.rows = []

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)


def report_rows(path):
    try:
        with open(path, "rb") as report:
            return sum(1 for line in report if b" B " in line)
    except OSError:
        return 0


def vm_hwm_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


TIME_PATH = "/usr/bin/time"
TIME = TIME_PATH if os.access(TIME_PATH, os.X_OK) else None


def read_kib(path):
    with open(path) as text:
        return int(text.read().split()[-1])


def child_pid(pid):
    """The first child of a process, once it has one."""
    for _ in range(500):
        try:
            with open("/proc/%d/task/%d/children" % (pid, pid)) as children:
                found = children.read().split()
            if found:
                return int(found[0])
        except OSError:
            return None
        time.sleep(0.002)
    return None


def peak_kib(command, env, cwd):
    """The peak memory of a command, measured by GNU time (its own fork is
    small; a child of this script would carry the script's own peak)."""
    out = tempfile.mktemp(prefix="glyphdesk-peak.")
    subprocess.run([TIME, "-f", "%M", "-o", out] + command, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=env, cwd=cwd)
    try:
        return read_kib(out)
    finally:
        os.unlink(out)


def shell_quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


class KeyTimer:
    """A program in a tmux window of 80 x 22, watched through a control-mode
    client: the time from sending a key to the last output of the redraw.
    Keys alternate between 1 and 0 (for the tool: into the listing menu and
    back to the main menu)."""

    QUIET = 0.05  # no output for this long: the redraw is over

    def __init__(self, command, ready_text):
        self.socket = "glyphdesk-ratios-%d-%d" % (os.getpid(), id(self))
        self.command = command
        self.ready_text = ready_text

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(arguments),
                              capture_output=True, text=True).stdout

    def measure(self, count):
        self.tmux("new-session", "-d", "-s", "bench", "-x", "80", "-y", "22", self.command)
        try:
            self.tmux("set-option", "-g", "window-size", "manual")
            self.tmux("resize-window", "-t", "bench", "-x", "80", "-y", "22")
            if not self.wait_until_ready():
                return None
            client = subprocess.Popen(["tmux", "-L", self.socket, "-C", "attach", "-t", "bench"],
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            os.set_blocking(client.stdout.fileno(), False)
            watch = selectors.DefaultSelector()
            watch.register(client.stdout, selectors.EVENT_READ)
            self.pending = b""
            self.drain(client, watch, 0.3)
            times = []
            for i in range(count + 4):  # the first four warm up
                key = "1" if i % 2 == 0 else "0"
                start = time.perf_counter()
                client.stdin.write(b"send-keys -t bench " + key.encode() + b"\n")
                client.stdin.flush()
                last = self.drain(client, watch, self.QUIET)
                if last is None:
                    return None
                if i >= 4:
                    times.append(last - start)
            client.stdin.close()
            client.wait(timeout=5)
            return times
        finally:
            self.tmux("kill-server")

    def wait_until_ready(self):
        for _ in range(200):
            screen = self.tmux("capture-pane", "-p", "-t", "bench")
            if self.ready_text is None or self.ready_text in screen:
                return True
            time.sleep(0.05)
        return False

    def drain(self, client, watch, quiet):
        """Reads control-mode lines until none came for `quiet` seconds;
        returns the time the last %output line arrived, or None."""
        last = None
        while True:
            events = watch.select(timeout=quiet)
            if not events:
                return last
            now = time.perf_counter()
            chunk = client.stdout.read() or b""
            if not chunk:
                return last
            self.pending += chunk
            *lines, self.pending = self.pending.split(b"\n")
            if any(line.startswith(b"%output") for line in lines):
                last = now


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin", nargs="?", default="build/bin")
    parser.add_argument("--rounds", type=int, default=21, help="rounds of the quick figures")
    parser.add_argument("--big-rounds", type=int, default=5, help="rounds at 100,000 fonts")
    parser.add_argument("--keys", type=int, default=41, help="keys timed in tmux")
    args = parser.parse_args()
    bench = Bench(args)
    try:
        print("%-36s %11s  %-26s %10s  %6s  %-9s %s" % ("figure", "glyphdesk", "reference", "",
                                                      "ratio", "target", ""))
        bench.startup()
        bench.listing(1000, args.rounds)
        bench.listing(100000, args.big_rounds)
        bench.redraw()
        bench.memory()
    finally:
        bench.cleanup()


if __name__ == "__main__":
    main()
