#!/usr/bin/env python3
"""Fails when a production source file under src/ grows too long.

A file (.cpp or .h, but not a *_test.cpp) may hold at most 500 lines, and a
function at most 80, counted from the line of its signature to the line of
its closing brace. The known-font catalogue, src/inventory/catalogue.cpp, is
a table of data with a few lines of lookup; it is left out of the count of
file lines (its functions are still measured).

The scan matches braces outside comments, string and character literals
(raw strings too) and preprocessor lines. A function is a braced body at
namespace or class scope whose heading has a parameter list; lambdas and
local classes count as part of the function that holds them.

Usage: check_sizes.py [SOURCE_ROOT] [FILE...]
With files named, only those are scanned (each as if it were production
code); the limits are the same.
"""

import os
import re
import sys

MAX_FILE_LINES = 500
MAX_FUNCTION_LINES = 80
# Data tables, measured by their functions only.
FILE_LENGTH_EXEMPT = {"src/inventory/catalogue.cpp"}

CONTROL = re.compile(r"^(?:if|for|while|switch|catch|do|else|try)\b")
CLASS_LIKE = re.compile(r"\b(?:class|struct|union|enum)\b")
NAME_BEFORE_PARAMS = re.compile(r"((?:[A-Za-z_~][\w]*\s*::\s*)*(?:operator\s*[^\s(]+|operator\s*\(\s*\)|[A-Za-z_~]\w*))\s*$")


def blank_out(text):
    """The text with comments, literals and preprocessor lines replaced by
    spaces (newlines kept), so that braces and lines can be counted."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        line_start = False
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == '"':
            if raw_opening(text, i):
                delim = text[i + 1 : text.index("(", i)]
                end = text.find(")" + delim + '"', i)
                end = n if end < 0 else end + len(delim) + 2
            else:
                end = literal_end(text, i, '"')
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "'" and not (i > 0 and (text[i - 1].isalnum() and number_before(text, i))):
            end = literal_end(text, i, "'")
            out.append(" " * (end - i))
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out)


def raw_opening(text, i):
    """Whether the quote at i opens a raw string (an R just before it, and
    not as the end of a longer name)."""
    j = i - 1
    while j >= 0 and (text[j].isalnum() or text[j] == "_"):
        j -= 1
    prefix = text[j + 1 : i]
    if prefix not in ("R", "u8R", "uR", "UR", "LR"):
        return False
    paren = text.find("(", i)
    return paren > 0 and re.fullmatch(r'[^()\\ \t\n"]{0,16}', text[i + 1 : paren]) is not None


def number_before(text, i):
    """Whether the quote at i is a digit separator inside a number."""
    j = i - 1
    while j >= 0 and (text[j].isalnum() or text[j] in "'."):
        j -= 1
    return text[j + 1].isdigit()


def literal_end(text, i, quote):
    j = i + 1
    while j < len(text):
        if text[j] == "\\":
            j += 2
            continue
        if text[j] == quote or text[j] == "\n":
            return j + 1
        j += 1
    return j


def top_level_parens(heading):
    """The heading with what stands inside parentheses removed, and whether
    its parentheses are balanced."""
    depth, kept = 0, []
    for c in heading:
        if c == "(":
            if depth == 0:
                kept.append("(")
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                kept.append(")")
            if depth < 0:
                return "", False
        elif depth == 0:
            kept.append(c)
    return "".join(kept), depth == 0


def function_name(heading):
    flat = re.sub(r"\boperator\s*\(\s*\)", "operator_call", heading)
    flat = re.sub(r"\s+", " ", flat)
    paren = flat.find("(")
    match = NAME_BEFORE_PARAMS.search(flat[:paren]) if paren >= 0 else None
    name = match.group(1) if match else flat[:paren].strip() or "?"
    return re.sub(r"\s+", "", name).replace("operator_call", "operator()")


def classify(heading):
    """What a brace at namespace or class scope opens: 'scope' (a namespace,
    a class, an enum), 'function', 'init' (a member's braced initialiser in a
    constructor's list) or 'data'."""
    text = " ".join(heading.split())
    text = re.sub(r"^(?:(?:public|private|protected)\s*:\s*)+", "", text)
    text = re.sub(r"^template\s*<.*?>\s*", "", text)
    if re.match(r"^(?:inline\s+)?namespace\b", text) or re.match(r'^extern\s*$', text) or text == "":
        return "scope"
    flat, balanced = top_level_parens(text)
    if not balanced:
        return "data"
    flat_ops = re.sub(r"\boperator\s*(?:[=!<>+\-*/%&|^]=?|==|\[\])", "operator_", flat)
    if CLASS_LIKE.search(flat) and "(" not in flat_ops.split(":")[0]:
        return "scope"
    if "(" not in flat or "=" in flat_ops.replace("==", ""):
        return "data"
    if CONTROL.match(text):
        return "data"
    # A constructor's list of initialisers: a brace right after a member's
    # name initialises that member; the body's brace follows a ')' or '}'.
    if re.search(r"\)\s*(?:noexcept\s*)?:(?!:)", flat) and re.search(r"[\w>]\s*$", text):
        return "init"
    return "function"


def functions(blank):
    """(name, first line, last line) of every function, lines from 1."""
    found = []
    stack = []  # kinds of the open braces: 'scope', 'function', 'data', 'init'
    heading_start = 0
    heading_parts = []  # kept across an initialiser's braces
    heading_origin = 0  # where a heading so kept began
    line_of = []
    line = 1
    for c in blank:
        line_of.append(line)
        if c == "\n":
            line += 1
    depth_in_body = 0
    body_start = None
    body_name = None
    i = 0
    n = len(blank)
    while i < n:
        c = blank[i]
        if depth_in_body:
            if c == "{":
                depth_in_body += 1
            elif c == "}":
                depth_in_body -= 1
                if depth_in_body == 0:
                    if stack and stack[-1] == "function":
                        found.append((body_name, body_start, line_of[i]))
                    elif stack and stack[-1] == "init":
                        stack.pop()
                        if not heading_parts:
                            heading_origin = heading_start
                        heading_parts.append(blank[heading_start : i + 1])
                        heading_start = i + 1
                        i += 1
                        continue
                    stack.pop()
                    heading_start = i + 1
                    heading_parts = []
            i += 1
            continue
        if c == ";":
            heading_start = i + 1
            heading_parts = []
        elif c == "}":
            if stack:
                stack.pop()
            heading_start = i + 1
            heading_parts = []
        elif c == "{":
            heading = "".join(heading_parts) + blank[heading_start:i]
            kind = classify(heading)
            if kind == "scope":
                stack.append("scope")
                heading_start = i + 1
                heading_parts = []
            else:
                stack.append(kind)
                depth_in_body = 1
                if kind == "function":
                    body_name = function_name(heading)
                    origin = heading_origin if heading_parts else heading_start
                    body_start = signature_line(blank, origin, i, line_of)
        i += 1
    return found


def signature_line(blank, start, end, line_of):
    """The line of a heading's first word after any template<...> and access
    specifier."""
    text = blank[start:end]
    m = re.match(r"\s*(?:(?:public|private|protected)\s*:\s*)*(?:template\s*<[^{;]*?>\s*)?", text)
    k = start + (m.end() if m else 0)
    while k < end and blank[k].isspace():
        k += 1
    return line_of[min(k, end)]


def check(path, shown, exempt_length):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    problems = []
    lines = text.count("\n") + (0 if text.endswith("\n") or not text else 1)
    if lines > MAX_FILE_LINES and not exempt_length:
        problems.append(f"{shown}: {lines} lines (at most {MAX_FILE_LINES})")
    for name, first, last in functions(blank_out(text)):
        length = last - first + 1
        if length > MAX_FUNCTION_LINES:
            problems.append(f"{shown}:{first}: function {name} is {length} lines (at most {MAX_FUNCTION_LINES})")
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    named = argv[2:]
    problems = []
    if named:
        for path in named:
            problems += check(path, path, False)
    else:
        for folder, _, files in sorted(os.walk(os.path.join(root, "src"))):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")) or name.endswith("_test.cpp"):
                    continue
                path = os.path.join(folder, name)
                shown = os.path.relpath(path, root).replace(os.sep, "/")
                problems += check(path, shown, shown in FILE_LENGTH_EXEMPT)
    for problem in problems:
        print(problem)
    if problems:
        print(f"sizes: {len(problems)} file(s) or function(s) too long")
        return 1
    print("sizes: every file and function within its limit")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
