#!/usr/bin/env python3
"""Runs every line shape the tool writes through the stand-in interpreter
and through Wine's cmd.exe on identical starting trees, and compares what
each leaves: the trees (names, sizes, bytes, read-only), the answer files in
the current directory, the output, the errorlevel and the values of the
fonts key the line names.

  compare.py STANDIN SHAPES WINE_DRIVE_C

Wine runs as `wine cmd /c` with the environment this script is given (the
prefix and the zh_CN locale: tests/win32/wine_console.sh). The stand-in runs
on a drive C: of its own, with the profile, Windows folder and computer
name Wine has, so that the two see the same paths.

Known layout differences are folded (dir headings, dates, free bytes, the
words of Wine's translations); Wine's known faults are listed below beside
what Windows does, and each time one explains a difference it is printed.
Any other difference fails the run.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

FONTS_KEY = "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
# The current user's fonts key, whose lines run against it instead.
USER_FONTS_KEY = "HKCU\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
# The current user's fonts folder below the profile, and the folder their
# kept fonts are in below the settings folder.
USER_FONTS = ("AppData", "Local", "Microsoft", "Windows", "Fonts")
USER_KEPT = ("Application Data", "Morvex", "GlyphDesk", "DFonts", "User")

# The names each starting tree holds in the fonts and the backup folder.
ORDERED_NAMES = ["Z.ttf", "_x.ttf", "1.ttf", "ab.ttf", "a-b.ttf", "a'c.ttf", "b.ttf", "Ｂ.ttf",
                 "宋体.ttf", "α.ttf", "ЖЁ.ttf", "ac.TTC"]

# Lines run but not compared, and why.
NOT_COMPARED = {
    "start": "opens a window of the desktop (the stand-in's opener is off here)",
    "explorer": "opens a window of the desktop",
    "title": "sets the console's title: nothing to compare without a console",
    "mode": "sets the console's size: nothing to compare without a console",
    "@echo": "the first line of every batch",
    "chcp": "sets the console's code page: Wine without a console refuses it",
}

# Wine's texts where Windows (and the stand-in) word the same message
# otherwise: (Wine's, Windows'), each a pattern of a whole line.
WINE_WORDS = [
    (r"^访问被拒绝。$", "拒绝访问。"),
    (r"^找不到文件。$", "找不到文件"),
    (r"^文件已存在。$", "<already there>"),  # md of a folder that is there
    (r"^子目录或文件 .* 已经存在。$", "<already there>"),  # Windows' words, with the path
]

# Wine's known faults, each beside the Windows behaviour that holds: where
# its test says it applies, its fold makes Wine's result what Windows gives
# (and the stand-in's comparable), and the comparison is made again. Each
# fault that explains a difference is printed.
def drop_lines(result, pattern):
    result["output"] = [l for l in result["output"] if not re.search(pattern, l)]
    result["answers"] = {name: [l for l in lines if not re.search(pattern, l)]
                         for name, lines in result["answers"].items()}


def fold_missing_source(ours, wine):
    if ours["errorlevel"] == "1":
        wine["errorlevel"] = "1"
    drop_lines(ours, r"^系统找不到指定的文件。$")
    drop_lines(wine, r"^找不到文件$")
    # With errorlevel 0 the line's "&&" goes on; on Windows it stops, and
    # the answer files the rest would write are not there, nor the files it
    # would make elsewhere (a record's mark) or the words of its commands.
    for name in [n for n in wine["answers"] if n not in ours["answers"]]:
        del wine["answers"][name]
    # An answer file that held only the folded words is as good as none:
    # whether Wine makes the file for a message it writes elsewhere varies.
    for result in (ours, wine):
        for name in [n for n, lines in result["answers"].items() if not lines]:
            del result["answers"][name]
    if ours["errorlevel"] == "1":
        wine["tree"] = [entry for entry in wine["tree"] if entry in ours["tree"]]
        wine["output"] = [line for line in wine["output"] if line in ours["output"]]


def fold_move_count(ours, wine):
    drop_lines(ours, r"^移动了 +\d+ 个(文件|目录)。$")


def fold_regedit_words(ours, wine):
    drop_lines(wine, r"^regedit: ")


def fold_del_missing(ours, wine):
    if ours["errorlevel"] == "1":
        wine["errorlevel"] = "1"
    drop_lines(ours, r"^找不到 ")
    drop_lines(wine, r": 找不到文件$")


def fold_reg_words(ours, wine):
    drop_lines(ours, r"^错误: 系统找不到指定的注册表项或值。$")
    drop_lines(wine, r"^reg: 找不到所指定的注册表值$")


WINE_FAULTS = [
    ("move, copy or ren of a file that is not there: errorlevel 0 and \"找不到文件\"; "
     "Windows gives errorlevel 1 and \"系统找不到指定的文件。\"",
     lambda case: case.command in ("move", "copy", "ren"), fold_missing_source),
    ("del of a file that is not there: errorlevel 0 and \"X: 找不到文件\"; Windows says "
     "\"找不到 X\" (the stand-in gives errorlevel 1 for it)",
     lambda case: case.command == "del", fold_del_missing),
    ("reg of a value that is not there writes \"reg: 找不到所指定的注册表值\" to standard "
     "output; Windows writes \"错误: 系统找不到指定的注册表项或值。\" to standard error",
     lambda case: "reg" in case.commands, fold_reg_words),
    ("move prints no count of what it moved; Windows prints \"移动了         1 个文件。\"",
     lambda case: case.command == "move", fold_move_count),
    ("regedit /s of a file that is not there says \"regedit: 找不到文件 'X'。\"; Windows' "
     "regedit /s says nothing",
     lambda case: case.command == "regedit", fold_regedit_words),
    ("dir of a path too long for Windows says so, then lists the current folder with "
     "errorlevel 0; Windows lists nothing and fails",
     lambda case: case.command == "dir", lambda ours, wine: None),
]


def run(command, cwd, env, timeout=60):
    # No line may wait for an answer: a question reads the end of input.
    done = subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
    return done.stdout


class Side:
    """One interpreter and its drive C:."""

    def __init__(self, name, drive_c, command, env, output_encoding):
        self.name = name
        self.drive_c = drive_c
        self.command = command
        self.env = env
        self.output_encoding = output_encoding

    def path(self, *parts):
        return os.path.join(self.drive_c, *parts)


class Result:
    def __init__(self):
        self.output = ""
        self.errorlevel = ""
        self.tree = []
        self.answers = {}


ENTRY = re.compile(r"^\s*(\d{4}[-/]\d{1,2}[-/]\d{1,2})\s+(\d{1,2}:\d{2})\s+(<DIR>|[\d,]+)\s+(.*)$")


def normalise(text):
    """The lines of an output or an answer file with the layouts of the two
    interpreters folded: dir headings and summaries, entry lines as name and
    size, Wine's words as Windows'."""
    lines = []
    for line in text.replace("\r\n", "\n").split("\n"):
        line = line.rstrip()
        for wine, windows in WINE_WORDS:
            line = re.sub(wine, windows, line.strip()) if re.search(wine, line.strip()) else line
        stripped = line.strip()
        if not stripped:
            continue
        if re.match(r"^驱动器 \S+ (中的卷没有标签。|没有卷标。|中的卷是 .*)$", stripped):
            lines.append("<volume>")
            continue
        if stripped.startswith("卷的序列号是"):
            continue
        heading = re.match(r"^(?:Directory of (.*)|(.*) 的目录)$", stripped)
        if heading:
            lines.append("<folder %s>" % (heading.group(1) or heading.group(2)).lower())
            continue
        entry = ENTRY.match(line)
        if entry:
            size = entry.group(3).replace(",", "")
            line = "<entry %s %s>" % (size, entry.group(4))
            if line.startswith("<entry <DIR> .") and lines and lines[-1].startswith("<entry <DIR> ."):
                # The order of "." and ".." between themselves, which the
                # tool never reads: Wine puts ".." first in some orders.
                lines[-1:] = sorted([lines[-1], line])
                continue
            lines.append(line)
            continue
        files = re.match(r"^(\d+) (?:个文件|files?|File\(s\))\s+([\d,]+) (?:字节|bytes)$", stripped)
        if files:
            lines.append("<files %s %s>" % (files.group(1), files.group(2).replace(",", "")))
            continue
        if re.match(r"^\d+ (?:个目录|directories|Dir\(s\)).*$", stripped):
            continue
        lines.append(line)
    return lines


class Case:
    def __init__(self, shape, example, present):
        self.shape = shape
        self.example = example
        self.present = present
        words = re.sub(r'"[^"]*"', "Q", example).split()
        self.command = words[0].lower() if words else ""
        if self.command == "if" and len(words) > 3:
            rest = [w for w in words[1:] if w.lower() not in ("not", "exist")]
            self.command = rest[1].lower() if len(rest) > 1 else ""
        # Every command of the line's "&&" chain: a fault of one that runs
        # after the first can explain a difference too.
        self.commands = {self.command}
        for part in re.sub(r'"[^"]*"', "Q", example).split("&&")[1:]:
            part_words = part.split()
            if part_words:
                self.commands.add(part_words[0].lower())
        self.line = self.concrete(example)

    @staticmethod
    def concrete(line):
        """The example with the user's own paths (of the host that collected
        it) turned into files of the current directory's folder src."""
        def own(match):
            inner = match.group(1)
            if re.match(r"^([A-Za-z]:\\|/)", inner) and not inner.lower().startswith(
                    ("c:\\windows", "c:\\users")):
                return '"src\\%s"' % re.split(r"[\\/]", inner)[-1]
            return match.group(0)
        return re.sub(r'"([^"]*)"', own, line)

    def operands(self):
        return re.findall(r'"([^"]*)"', self.line)

    def values(self):
        return [v for v in self.operands() if v.endswith(" (TrueType)")]

    def bare_files(self):
        """The work files of the current directory that the line names."""
        return [w for w in re.split(r"[\s>]+", self.line)
                if re.match(r"^[A-Za-z]+\.(Txt|txt|Reg|bat|gdk)$", w)]


def expand(side, operand):
    """The host path of an operand on a side's drive C:, or None."""
    text = operand.replace("%windir%", "C:\\windows").replace(
        "%userprofile%", side.env["GLYPHDESK_PROFILE"]).replace(
        "%LOCALAPPDATA%", side.env["GLYPHDESK_PROFILE"] + "\\AppData\\Local").replace("%%", "%")
    if text.lower().startswith("c:\\"):
        parts = text[3:].split("\\")
        return side.path(*[p for p in parts if p])
    if not re.match(r"^[A-Za-z]:", text) and "\\" in text or text.startswith("src"):
        return os.path.join(side.path("work"), *text.split("\\"))
    return None


def remove_tree(folder):
    if not os.path.isdir(folder) or os.path.islink(folder):
        os.remove(folder)
        return
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            try:
                os.chmod(os.path.join(root, name), 0o755)
            except OSError:
                pass
    shutil.rmtree(folder)


def fresh_tree(side, case, user):
    # Every spelling of the folders goes: a name in another case would be
    # the folder for one interpreter and not for the other.
    user_fonts = side.path("users", user, *USER_FONTS)
    for parent, name in ((side.path("windows"), "fonts"), (side.path("users", user), "application data"),
                         (os.path.dirname(user_fonts), "fonts"), (side.drive_c, "work")):
        os.makedirs(parent, exist_ok=True)
        for entry in os.listdir(parent):
            if entry.lower() == name:
                remove_tree(os.path.join(parent, entry))
    os.makedirs(side.path("windows", "Fonts"))
    os.makedirs(side.path("users", user, *USER_KEPT))
    os.makedirs(user_fonts)
    os.makedirs(side.path("work", "src"))
    # Fonts of their own in both folders, in every case: names whose order
    # Windows' comparison decides, sizes and times apart, one read-only.
    for folder in (side.path("windows", "Fonts"),
                   side.path("users", user, "Application Data", "Morvex", "GlyphDesk", "DFonts"),
                   user_fonts, side.path("users", user, *USER_KEPT)):
        for number, name in enumerate(ORDERED_NAMES):
            path = os.path.join(folder, name)
            with open(path, "wb") as out:
                out.write(b"x" * (number * 7 % 5 + 1))
            os.utime(path, (1200000000 + number * 86400 * 3 % 11, 1200000000 + number * 86400 * 3 % 11))
        os.chmod(os.path.join(folder, ORDERED_NAMES[0]), 0o444)
    if case.present:
        # The line's first path is there as a file, and the work files it names.
        # (A folder the program names is there anyway.)
        operands = [o for o in case.operands()
                    if o not in (FONTS_KEY, USER_FONTS_KEY) and not o.endswith(" (TrueType)")
                    and not re.match(r"^%\w+%(\\(fonts|Fonts|Application Data|Morvex|GlyphDesk|DFonts"
                                     r"|User|Microsoft|Windows))*\\?$", o)]
        if operands:
            host = expand(side, operands[0])
            if host and not host.endswith(os.sep):
                os.makedirs(os.path.dirname(host), exist_ok=True)
                if not os.path.isdir(host):
                    with open(host, "wb") as out:
                        out.write(b"font bytes of " + os.path.basename(host).encode("utf-8"))
        for name in case.bare_files():
            if True:
                with open(side.path("work", name), "wb") as out:
                    out.write(b"REGEDIT4\r\n" if name.lower().endswith(".reg") else b"placed\r\n")


def snapshot(side, user):
    tree = []
    for top in (side.path("windows", "Fonts"), side.path("users", user), side.path("work")):
        user_fonts = "/".join(USER_FONTS).lower()
        for root, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(dirs + files):
                path = os.path.join(root, name)
                rel = os.path.relpath(path, side.drive_c).lower()
                if name.startswith(".") or name.lower() == "t.bat":
                    continue
                if root == side.path("work") and os.path.isfile(path):
                    continue  # an answer file: compared with its layout folded
                if rel.startswith("users") and "application data" not in rel and \
                        user_fonts not in rel:
                    continue  # Wine's own profile folders
                if os.path.isdir(path):
                    tree.append("%s/" % rel)
                    continue
                with open(path, "rb") as data:
                    digest = hashlib.sha1(data.read()).hexdigest()[:12]
                read_only = "" if os.stat(path).st_mode & 0o200 else " read-only"
                tree.append("%s %d %s%s" % (rel, os.path.getsize(path), digest, read_only))
    return tree


def run_case(side, case, user):
    fresh_tree(side, case, user)
    values = case.values()
    key = USER_FONTS_KEY if USER_FONTS_KEY in case.operands() else FONTS_KEY
    lines = ["@echo off"]
    if key == USER_FONTS_KEY:
        # The user's key is there, as once a font was installed for the user:
        # Wine words a missing key otherwise than a missing value.
        lines.append('reg add "%s" /v "GlyphDesk key" /t REG_SZ /d "x" /f >nul 2>nul' % key)
        lines.append('reg delete "%s" /v "GlyphDesk key" /f >nul 2>nul' % key)
    for value in values:
        lines.append('reg delete "%s" /v "%s" /f >nul 2>nul' % (key, value))
        if case.present:
            lines.append('reg add "%s" /v "%s" /t REG_SZ /d "before.ttf" /f >nul 2>nul'
                         % (key, value))
    lines.append("echo ::start")
    lines.append(case.line)
    lines.append("echo ::rc %errorlevel%")
    for value in values:
        lines.append('reg query "%s" /v "%s" 2>&1' % (key, value))
        lines.append('reg delete "%s" /v "%s" /f >nul 2>nul' % (key, value))
    batch = ("\r\n".join(lines) + "\r\n").encode("gbk")
    with open(side.path("work", "t.bat"), "wb") as out:
        out.write(batch)
    raw = run(side.command + ["t.bat"], side.path("work"), side.env)
    text = raw.decode(side.output_encoding, errors="replace")
    result = Result()
    text = text.split("::start", 1)[-1]
    rc = re.search(r"::rc (\d+)", text)
    result.errorlevel = rc.group(1) if rc else "?"
    result.output = text
    result.tree = snapshot(side, user)
    for name in sorted(os.listdir(side.path("work"))):
        path = side.path("work", name)
        if os.path.isfile(path) and name.lower() != "t.bat":
            with open(path, "rb") as data:
                result.answers[name] = normalise(data.read().decode("gbk", errors="replace"))
    return result


# Wine itself now and then fails on a loaded machine: its loader asserts on
# the way out, or the batch ends before its last line. That says nothing of
# cmd.exe, so such a run is made again, a few times at most. The stand-in's
# runs are taken as they come: a batch of ours that ends early is a fault.
WINE_BROKE = "Inconsistency detected by ld.so"


def run_case_surely(side, case, user, tries=3):
    if side.name == "stand-in":
        return run_case(side, case, user)
    for _ in range(tries - 1):
        result = run_case(side, case, user)
        if result.errorlevel != "?" and WINE_BROKE not in result.output:
            return result
    return run_case(side, case, user)


def ties_by_name(lines, key):
    """The entries of a listing sorted by `key` ("s" size, "e" extension),
    each run of entries that tie on it put in name order: neither Windows'
    dir nor Wine's says in which order it lists names that tie (an unstable
    sort), so that order is not compared."""
    def key_of(line):
        match = re.match(r"^<entry (\S+) (.*)>$", line)
        if not match:
            return None
        if key == "s":
            return match.group(1)
        name = match.group(2)
        return "<dir>" if match.group(1) == "<DIR>" else name.rsplit(".", 1)[-1].lower() if "." in name else ""
    out, run, run_key = [], [], None
    for line in lines + [""]:
        k = key_of(line)
        if k is not None and k == run_key:
            run.append(line)
            continue
        out.extend(sorted(run))
        run, run_key = ([line], k) if k is not None else ([], None)
        if k is None and line:
            out.append(line)
    return out


def compared(result, line):
    output = [l for l in normalise(result.output) if not l.startswith("::rc")]
    answers = dict(result.answers)
    order = re.search(r"/o:-?([se])", line, re.I)
    if order:
        answers = {name: ties_by_name(lines, order.group(1).lower()) for name, lines in answers.items()}
    return {"errorlevel": result.errorlevel, "output": output, "tree": result.tree,
            "answers": answers}


def main(argv):
    standin, shapes_file, wine_c = argv[1], argv[2], argv[3]
    prefix = os.environ.get("WINEPREFIX", "")
    if not prefix or os.path.realpath(wine_c) != os.path.realpath(os.path.join(prefix, "drive_c")):
        sys.stderr.write("compare.py: WINEPREFIX must be the prefix whose drive_c is %s\n" % wine_c)
        return 2
    user = os.environ.get("GLYPHDESK_WINE_USER") or os.environ.get("USER") or "root"
    profile = "C:\\users\\" + user
    work = tempfile.mkdtemp(prefix="glyphdesk-differential-")
    standin_c = os.path.join(work, "drive_c")
    os.makedirs(standin_c)
    wine_env = dict(os.environ, GLYPHDESK_PROFILE=profile)
    computer = run(["wine", "cmd", "/c", "echo", "%COMPUTERNAME%"], wine_c, wine_env)
    computer = computer.decode("gbk", errors="replace").strip()
    standin_env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "LANG"))}
    standin_env.update(GLYPHDESK_DRIVE_C=standin_c, USERPROFILE=profile, USERNAME=user,
                       windir="C:\\windows", SystemRoot="C:\\windows", COMPUTERNAME=computer,
                       GLYPHDESK_OPEN="", GLYPHDESK_PROFILE=profile)
    standin_env.pop("GLYPHDESK_FONTS", None)
    standin_env.pop("GLYPHDESK_BATCH_LOG", None)
    sides = [Side("stand-in", standin_c, [standin], standin_env, "utf-8"),
             Side("Wine", wine_c, ["wine", "cmd", "/c"], wine_env, "gbk")]

    shapes = []
    with open(shapes_file, encoding="utf-8") as file:
        for line in file:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                shape, _, example = line.partition("\t")
                shapes.append((shape, example))

    passed = failed = skipped = 0
    faults_seen = []
    for shape, example in shapes:
        first = example.split()[0].lower() if example.split() else ""
        if first in NOT_COMPARED:
            print("not compared: %s (%s)" % (shape, NOT_COMPARED[first]))
            skipped += 1
            continue
        for present in (False, True):
            case = Case(shape, example, present)
            results = [run_case_surely(side, case, user) for side in sides]
            ours, wine = compared(results[0], case.line), compared(results[1], case.line)
            if ours == wine:
                passed += 1
                continue
            label = "%s [%s]" % (shape, "file there" if present else "file not there")
            explained = []
            for what, applies, fold in WINE_FAULTS:
                if applies(case):
                    fold(ours, wine)
                    explained.append(what)
                    if ours == wine:
                        break
            if explained and ours == wine:
                passed += 1
                faults_seen.append((label, explained))
                continue
            failed += 1
            print("DIFFERENT: %s\n  line: %s" % (label, case.line))
            for key in ours:
                if ours[key] != wine[key]:
                    print("  %s:\n    stand-in: %r\n    Wine:     %r" % (key, ours[key], wine[key]))
    for label, explained in faults_seen:
        for what in explained:
            print("Wine fault (Windows holds): %s\n  in: %s" % (what, label))
    shutil.rmtree(work, ignore_errors=True)
    print("differential: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
