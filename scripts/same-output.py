#!/usr/bin/env python3
"""Checks that two builds of the program convert alike: runs `BASE --convert` and `NEW --convert`
over the same inputs under the same option words and lists every input whose output or exit
status differs.

Usage: scripts/same-output.py [--final-lf] BASE NEW [INPUT ...]
--final-lf: BASE is a build from before results gained their last line break; its output counts
as ending with one.
Without inputs: the test fixtures, the data files, the repository's documents and a set of
generated texts (mail with quotes and hex codes, pages, random bytes).
"""
import os
import random
import subprocess
import sys
import tempfile

TXT_OPTIONS = ["", "/X", "/PX", "/pCN", "/ST", "/X '|'", "/M", "/MX", "/W", "/W30", "/F", "/FX"]
HTML_OPTIONS = ["/h", "/H", "/hX", "/hL", "/HL", "/hLW"]


def generated(folder):
    rng = random.Random(1)
    words = ["alpha", "Beta", "=E9t=E9", "=?utf-8?q?caf=C3=A9?=", "1.", "o", "*", ">", "> >",
             "<p>", "<br>", "</b>", "<li>", "&amp;", "&nbsp;", "\t", "=", "=\n", "  ", "end.",
             "<th>", "<td>", "<tr>", "<table>", "<a href=x>", "</a>", "<!--", "-->", "<pre>",
             "Content-Type: text/plain; charset=koi8-r", "\xe9", "\u4e2d", "\r", "\r\n"]
    paths = []
    for i in range(60):
        parts = []
        for _ in range(rng.randint(1, 400)):
            parts.append(rng.choice(words))
            parts.append(rng.choice([" ", " ", "\n", "\r\n", "", "\n\n"]))
        p = os.path.join(folder, "gen%02d.txt" % i)
        with open(p, "w", encoding="utf-8", newline="") as f:
            f.write("".join(parts))
        paths.append(p)
    for i in range(20):
        p = os.path.join(folder, "bytes%02d.bin" % i)
        with open(p, "wb") as f:
            f.write(bytes(rng.randrange(256) for _ in range(rng.randint(0, 3000))))
        paths.append(p)
    return paths


def run(binary, path, words):
    cmd = [binary, "--convert", path] + (words.split(" ", 1) if words else [])
    r = subprocess.run(cmd, capture_output=True, timeout=60)
    return r.returncode, r.stdout, r.stderr


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    args = sys.argv[1:]
    final_lf = args[:1] == ["--final-lf"]
    if final_lf:
        args = args[1:]
    base, new = args[0], args[1]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    inputs = args[2:]
    tmp = tempfile.TemporaryDirectory()
    if not inputs:
        for folder in ("tests/fixtures", "data"):
            d = os.path.join(root, folder)
            inputs += [os.path.join(d, n) for n in sorted(os.listdir(d))
                       if os.path.isfile(os.path.join(d, n))]
        inputs += [os.path.join(root, "README.md")]
        inputs += generated(tmp.name)
    differ = 0
    runs = 0
    for path in inputs:
        for words in TXT_OPTIONS + HTML_OPTIONS:
            a, b = run(base, path, words), run(new, path, words)
            if final_lf and a[1] and not a[1].endswith(b"\n"):
                a = (a[0], a[1] + b"\n", a[2])
            runs += 1
            if a[0] != b[0] or a[1] != b[1]:
                differ += 1
                print("differs: %s %s (status %d / %d)" % (path, words, a[0], b[0]))
            elif a[2] != b[2]:
                print("messages differ: %s %s: %r / %r" % (path, words, a[2][:200], b[2][:200]))
    print("%d runs, %d differ" % (runs, differ))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
