#!/usr/bin/env python3
"""The shapes of the command lines the tool writes: each line with its
names, paths, work names, answer tokens and progress counts replaced by
placeholders, so that lines differing only in what they act on are one
shape.

  shapes.py check KNOWN LOG...   every shape in the batch logs is in KNOWN;
                                 prints the new ones and fails when any
  shapes.py update KNOWN LOG...  adds the new shapes to KNOWN, each with the
                                 first line seen as its example

A batch log is what the interpreter appends when GLYPHDESK_BATCH_LOG names
it: each batch file whole (GBK, CR LF), then "::glyphdesk-batch-end"; only
the tool's own batches (those that end by deleting Open.bat) count. KNOWN
is UTF-8, one "shape<TAB>example" a line; the differential test against
Wine's cmd.exe runs every example.
"""
import re
import sys

# The folders the tool writes, longest first: a quoted operand below one of
# them keeps the folder and loses its name.
FOLDERS = [
    "%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\\User",
    "%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts",
    "%userprofile%\\Application Data\\Morvex\\GlyphDesk",
    "%userprofile%\\Application Data\\Morvex",
    "%userprofile%\\Application Data",
    "%windir%\\fonts",
    "%LOCALAPPDATA%\\Microsoft\\Windows\\Fonts",
]
# The fonts keys: the machine's, and the current user's.
FONTS_KEYS = [
    "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
    "HKCU\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
]
END = "::glyphdesk-batch-end"


def quoted(match):
    inner = match.group(1)
    if inner in FONTS_KEYS or inner.rstrip("\\") in FOLDERS:
        return match.group(0)
    if inner.endswith(" (TrueType)"):
        return '"<value> (TrueType)"'
    for folder in FOLDERS:
        if inner.lower().startswith(folder.lower() + "\\"):
            rest = inner[len(folder) + 1:]
            return '"%s\\%s"' % (folder, "<work>" if rest == "<work>" else "<name>")
    return '"<path>"'


def shape(line):
    line = re.sub(r"~GlyphDesk-[0-9A-Za-z-]+\.tmp", "<work>", line)
    line = re.sub(r"::[0-9A-Za-z-]+:([0-9]+|open):",
                  lambda m: "::<token>:" + ("open" if m.group(1) == "open" else "<n>") + ":", line)
    line = re.sub(r'"([^"]*)"', quoted, line)
    line = re.sub(r"^echo (正在恢复|正在加入) [0-9]+/[0-9]+$", r"echo \1 <i>/<n>", line)
    # The record's mark of a move done counts the moves of the action.
    line = re.sub(r"已完成第 [0-9]+ 个字体的移动", "已完成第 <n> 个字体的移动", line)
    return line


def log_lines(paths):
    """The lines of the tool's batch files in the logs: those that end by
    deleting Open.bat, as every batch the tool's runner writes does (a test
    script's own batches for the interpreter do not count)."""
    for path in paths:
        with open(path, "rb") as log:
            text = log.read().decode("gbk", errors="replace")
        for batch in text.split(END):
            lines = [line for line in batch.split("\r\n") if line]
            if "del Open.bat" in lines:
                yield from lines


def read_known(path):
    known = {}
    try:
        with open(path, encoding="utf-8") as file:
            for line in file:
                line = line.rstrip("\n")
                if line and not line.startswith("#"):
                    shape_text, _, example = line.partition("\t")
                    known[shape_text] = example
    except FileNotFoundError:
        pass
    return known


def main(argv):
    if len(argv) < 3 or argv[1] not in ("check", "update"):
        sys.stderr.write(__doc__)
        return 2
    known_path, logs = argv[2], argv[3:]
    known = read_known(known_path)
    new = {}
    for line in log_lines(logs):
        s = shape(line)
        if s not in known and s not in new:
            new[s] = line
    if argv[1] == "update":
        known.update(new)
        with open(known_path, "w", encoding="utf-8") as file:
            file.write("# The line shapes the tool writes, each with an example; made by\n"
                       "# tests/differential/shapes.py update, run by the differential test.\n")
            for s in sorted(known):
                file.write("%s\t%s\n" % (s, known[s]))
        print("shapes: %d known, %d new" % (len(known), len(new)))
        return 0
    for s, line in sorted(new.items()):
        print("NEW LINE SHAPE: %s\n  e.g. %s" % (s, line))
    print("shapes: %d seen in %d logs, %d not known" % (len(known), len(logs), len(new)))
    return 1 if new else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
