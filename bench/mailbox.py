#!/usr/bin/env python3
"""Whole mails (/M) on a mailbox of about 100 MB, made here: messages of a realistic shape
(plain text in quoted-printable, multipart/alternative with an HTML part, format=flowed replies,
8-bit KOI8-R, base64 attachments of up to a few megabytes), against `fmt -w 72` reading the same
file and Python's `email` package parsing it and decoding every part.

Sorvane runs from the file, from standard input on the file and from a pipe; each figure is the best of three runs, with
the process's peak resident set size.

    bench/mailbox.py path/to/sorvane [MEGABYTES] [--text]

With --text the mailbox holds no attachments: every byte is text to decode and re-flow.
"""
import base64
import os
import quopri
import random
import subprocess
import sys
import tempfile
import time

WORDS = ("the of and to in is that for it as was with be by on not this are or from at which "
         "but have an they you were there been one all we their mail text line message reply "
         "café naïve crème quoted paragraph wrapped").split()


def paragraph(rng, width=72):
    words = [rng.choice(WORDS) for _ in range(rng.randint(30, 90))]
    lines, line = [], ""
    for word in words:
        if line and len(line) + len(word) + 1 > width:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    lines.append(line)
    return "\n".join(lines)


def body(rng, paragraphs):
    return "\n\n".join(paragraph(rng) for _ in range(paragraphs)) + "\n"


def message(rng, number, attachments=True):
    head = (f"From sender{number}@example.org Mon Jan  4 10:00:00 2027\n"
            f"Received: from mx{number}.example.org by mail.example.net; Mon, 4 Jan 2027\n"
            f"DKIM-Signature: v=1; a=rsa-sha256; h=date:from:to:subject; bh=abc=; b=xyz\n"
            f"From: =?UTF-8?Q?Andr=C3=A9?= <sender{number}@example.org>\n"
            f"To: reader@example.net\nDate: Mon, 4 Jan 2027 10:00:00 +0000\n"
            f"Subject: message {number}\nMIME-Version: 1.0\n")
    kind = number % (5 if attachments else 4)
    if kind == 0:
        text = quopri.encodestring(body(rng, 6).encode()).decode()
        return head + ("Content-Type: text/plain; charset=utf-8\n"
                       "Content-Transfer-Encoding: quoted-printable\n\n" + text)
    if kind == 1:
        plain = body(rng, 4)
        html = "<html><body>" + "".join(f"<p>{p}</p>" for p in plain.split("\n\n")) + "</body></html>"
        return head + ("Content-Type: multipart/alternative; boundary=alt\n\n--alt\n"
                       "Content-Type: text/plain; charset=utf-8\n\n" + plain +
                       "--alt\nContent-Type: text/html; charset=utf-8\n\n" + html + "\n--alt--\n")
    if kind == 2:
        flowed = "\n".join("> " + line + " " for line in paragraph(rng, 60).split("\n"))
        return head + ("Content-Type: text/plain; charset=utf-8; format=flowed\n\n" +
                       flowed + "\n\n" + body(rng, 3))
    if kind == 3:
        russian = ("Привет, как дела? " * 20 + "\n") * 10
        return (head + "Content-Type: text/plain; charset=koi8-r\n"
                "Content-Transfer-Encoding: 8bit\n\n").encode() + russian.encode("koi8-r")
    attachment = base64.encodebytes(rng.randbytes(rng.randint(10_000, 3_000_000))).decode()
    return head + ("Content-Type: multipart/mixed; boundary=mix\n\n--mix\n"
                   "Content-Type: text/plain\n\n" + body(rng, 3) +
                   "--mix\nContent-Type: application/pdf; name=\"report.pdf\"\n"
                   "Content-Transfer-Encoding: base64\n\n" + attachment + "--mix--\n")


def make_mailbox(path, megabytes, attachments=True):
    rng = random.Random(7)
    size, number = 0, 0
    with open(path, "wb") as out:
        while size < megabytes * 1_000_000:
            text = message(rng, number, attachments)
            data = text if isinstance(text, bytes) else text.encode()
            out.write(data + b"\n")
            size += len(data) + 1
            number += 1
    return number


def run(command, stdin_path=None):
    """Seconds and peak resident set size (KB) of one run, output discarded. The peak is read by
    time(1): a child of this process would inherit its own peak."""
    with open(stdin_path or os.devnull, "rb") as stdin, open(os.devnull, "wb") as devnull, \
            tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        status = subprocess.call(["/usr/bin/time", "-f", "%M", "-o", report.name] + command,
                                 stdin=stdin, stdout=devnull)
        elapsed = time.perf_counter() - start
        kilobytes = int(report.read().split()[-1])
    if status != 0:
        sys.exit(f"{command[0]} failed: status {status}")
    return elapsed, kilobytes


def best(command, stdin_path=None):
    runs = [run(command, stdin_path) for _ in range(3)]
    return min(r[0] for r in runs), max(r[1] for r in runs)


PYTHON_EMAIL = r"""
import mailbox, sys
count = 0
for message in mailbox.mbox(sys.argv[1], create=False):
    for part in message.walk():
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True) or b""
        if part.get_content_maintype() == "text":
            payload.decode(part.get_content_charset() or "utf-8", "replace")
        count += 1
"""


def main():
    args = [arg for arg in sys.argv[1:] if arg != "--text"]
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    binary = os.path.realpath(args[0])
    megabytes = int(args[1]) if len(args) == 2 else 100
    attachments = "--text" not in sys.argv
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "mailbox")
        messages = make_mailbox(path, megabytes, attachments)
        print(f"mailbox: {os.path.getsize(path) / 1e6:.1f} MB, {messages} messages")
        figures = [
            ("sorvane --convert FILE /M", best([binary, "--convert", path, "/M"])),
            ("sorvane --convert /M < FILE", best([binary, "--convert", "/M"], path)),
            ("cat FILE | sorvane --convert /M",
             best(["sh", "-c", 'cat "$0" | "$1" --convert /M', path, binary])),
            ("fmt -w 72 < FILE", best(["fmt", "-w", "72"], path)),
            ("cat FILE | fmt -w 72", best(["sh", "-c", 'cat "$0" | fmt -w 72', path])),
            ("python3 email (parse, decode every part)",
             best([sys.executable, "-c", PYTHON_EMAIL, path])),
        ]
        for name, (seconds, kilobytes) in figures:
            print(f"{name:45} {seconds:7.2f} s  {kilobytes / 1024:7.1f} MB peak")
        # each against fmt reading the same way: from the file, or from a pipe
        for index, peer in ((0, 3), (1, 3), (2, 4)):
            name, (seconds, _) = figures[index]
            print(f"{name}: {figures[peer][1][0] / seconds:.2f} times as fast as {figures[peer][0]}")


if __name__ == "__main__":
    main()
