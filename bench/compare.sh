#!/usr/bin/env bash
# Measures the batch conversion side by side with common text tools, on inputs made here (mail
# and pages of a realistic shape, repeated to size), each from a file and from standard input:
#   - TXT: 10 MB of mail against `fmt -w 72`, and a 32 KB mail with start-up included;
#   - HTML: 1 MB and 10 MB pages against `w3m -dump -T text/html`, in both layouts (`/h`, `/hL`);
#   - scaling: the time for 10 MB against ten times that for 1 MB;
#   - peak memory (the process's maximum resident set size) for 100 MB in both modes, and for
#     single huge lines, tags and paragraphs;
#   - peak memory for 40 MB of distinct charset labels, and peak memory and output size for a
#     list nested 64 Ki levels deep, each of which must stay under 64 MB (the script fails
#     otherwise).
# Each tool of a pair runs several times, one after the other, in two rounds; the best run counts.
# A ratio above 1 means Sorvane is faster (or, for memory, the figure is below the peer's).
#
#   bench/compare.sh path/to/sorvane
set -euo pipefail

if [[ $# -ne 1 || ! -x "$1" ]]; then
  echo "usage: $0 SORVANE_BINARY" >&2
  exit 2
fi
binary=$(realpath "$1")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A mail-like text: paragraphs wrapped at 72 columns, quoted replies, lists, hex codes.
make_mail() {
  awk -v limit="$1" 'BEGIN {
    srand(7)
    split("the of and to in is that for it as was with be by on not he this are or his " \
          "from at which but have an they you were her she there been one all we their " \
          "mail text line message reply caf=E9 na=EFve cr=E8me quoted paragraph wrapped", w, " ")
    n = length(w); size = 0; para = 0
    while (size < limit) {
      para++
      prefix = (para % 4 == 0) ? "> " : ((para % 7 == 0) ? "* " : "")
      line = prefix
      words = 40 + int(rand() * 60)
      for (i = 0; i < words; i++) {
        word = w[1 + int(rand() * n)]
        if (i == 0) word = toupper(substr(word, 1, 1)) substr(word, 2)
        if (length(line) + length(word) + 1 > 72) {
          print line; size += length(line) + 1
          line = (prefix == "> ") ? "> " : (prefix == "* " ? "  " : "")
        }
        line = line (line ~ /^(> |\* |  )?$/ ? "" : " ") word
      }
      print line "."; print ""; size += length(line) + 3
    }
  }'
}

# Text copied from a PDF: pages of 48 lines wrapped at 72 columns, words split at line ends with
# a hyphen, bullets, and on each page a running footer, a page number and, behind a form feed, a
# running header.
make_pdf_copy() {
  awk -v limit="$1" 'BEGIN {
    srand(11)
    split("the of and to in is that for it as was with be by on not he this are or his " \
          "from at which but have an they you were her she there been one all we their " \
          "information committee program report between handling verified office spring", w, " ")
    n = length(w); size = 0; page = 1; lines = 0
    while (size < limit) {
      words = 40 + int(rand() * 60); line = ""
      for (i = 0; i < words; i++) {
        word = w[1 + int(rand() * n)]
        if (i == 0) word = toupper(substr(word, 1, 1)) substr(word, 2)
        if (length(line) + length(word) + 1 > 72) {
          if (length(word) > 6 && rand() < 0.3) {
            cut = int(length(word) / 2)
            line = line " " substr(word, 1, cut) "-"; word = substr(word, cut + 1)
          }
          print line; size += length(line) + 1; line = ""
          if (++lines >= 48) {
            printf "\nAnnual Report 2026   page %d\n%d\n\fChapter 3. Data Handling %d\n", page, page, page + 1
            size += 60; page++; lines = 0
          }
        }
        line = line == "" ? word : line " " word
      }
      print line "."; print ""; size += length(line) + 3; lines += 2
      if (rand() < 0.2) for (b = 0; b < 3; b++) { print "\342\200\242 item " w[1 + int(rand() * n)]; size += 12 }
    }
  }'
}

# The body of an HTML page: headings, paragraphs with inline tags, lists, tables and references.
make_page_body() {
  awk -v limit="$1" 'BEGIN {
    size = 0; n = 0
    while (size < limit) {
      n++
      chunk = "<h2>Section " n "</h2>\n" \
        "<p>This is <b>paragraph</b> number " n " with a <a href=\"page" n ".htm\">link</a>,\n" \
        "some <i>italic</i> words, caf&eacute; &amp; cr&#232;me and more text that wraps\n" \
        "over several source lines as pages usually do.</p>\n" \
        "<ul><li>first item</li><li>second item</li></ul>\n" \
        "<table><tr><td>cell one</td><td>cell two</td></tr></table><br>\n"
      printf "%s", chunk; size += length(chunk)
    }
  }'
}

# Repeats the file $1 into $3 until that holds at least $2 bytes.
repeat_to() {
  local unit=$1 bytes=$2 out=$3
  : >"$out"
  while (($(stat -c %s "$out") < bytes)); do cat "$unit" >>"$out"; done
}

MB=$((1000 * 1000))
make_mail "$MB" >"$work/mail-unit.txt"
repeat_to "$work/mail-unit.txt" $((10 * MB)) "$work/mail10.txt"
head -c $((10 * MB)) "$work/mail10.txt" >"$work/mail10.cut" && mv "$work/mail10.cut" "$work/mail10.txt"
head -c "$MB" "$work/mail10.txt" >"$work/mail1.txt"
head -c 32700 "$work/mail10.txt" >"$work/mail32k.txt"
repeat_to "$work/mail10.txt" $((100 * MB)) "$work/mail100.txt"

make_pdf_copy $((10 * MB)) >"$work/pdf10.txt"

make_page_body "$MB" >"$work/page-unit.body"
for size in 1 10 100; do
  {
    echo "<html><head><title>Benchmark page</title></head><body>"
    repeat_to "$work/page-unit.body" $((size * MB)) "$work/page$size.body"
    cat "$work/page$size.body"
    echo "</body></html>"
  } >"$work/page$size.htm"
  rm -f "$work/page$size.body"
done

# Single lines, tags and paragraphs of 50 MB, each of which the conversion may hold whole: a TXT
# line, a page without line breaks, "<" that no ">" follows, one long tag, a paragraph of soft
# line breaks read with hex codes, runs of blanks inside a line and before its text, a line of
# prestrings, whose step waits for its end, a line of codes with "=" every few characters, and,
# read with hex codes, a line of encoded words that white space joins into one run, an "=?" whose
# charset may run to the line's end, and a Content-Type header of one line.
HUGE=$((50 * MB))
# Writes the text $1 again and again until $2 bytes, to standard output. (Not to /dev/stdout
# inside a redirected group: that opens the file again from its start.)
repeat_text() {
  awk -v s="$1" -v limit="$2" 'BEGIN {
    for (n = 0; n + length(s) <= limit; n += length(s)) printf "%s", s
    printf "%s", substr(s, 1, limit - n)
  }'
}
repeat_text "many words on one line " "$HUGE" >"$work/huge-line.txt"
tr -d '\n' <"$work/page10.htm" >"$work/huge-unit.htm"
repeat_to "$work/huge-unit.htm" "$HUGE" "$work/huge-line.htm" && rm -f "$work/huge-unit.htm"
head -c "$HUGE" /dev/zero | tr '\0' '<' >"$work/huge-open.htm"
{ printf '<img src="'; head -c "$HUGE" /dev/zero | tr '\0' 'A'; printf '">\n'; } >"$work/huge-tag.htm"
repeat_text "lorem ipsum dolor sit amet, consectetur caf=E9 adipiscing elit, sed do eiusmod=
" "$HUGE" >"$work/huge-soft.txt"
{ printf 'x'; head -c "$((HUGE / 2))" /dev/zero | tr '\0' ' '; printf 'y\n'
  head -c "$((HUGE / 2))" /dev/zero | tr '\0' ' '; printf 'z\n'; } >"$work/huge-blanks.txt"
repeat_text "> " "$HUGE" >"$work/huge-quotes.txt" && printf 'x\n' >>"$work/huge-quotes.txt"
{ printf 'Content-Type: text/plain; charset=iso-8859-1\n\n'
  repeat_text "caf=E9 na=EFve b=" "$HUGE"; printf '\n'; } >"$work/huge-codes.txt"
{ repeat_text "=?utf-8?q?caf=C3=A9?= " "$HUGE"; printf '\n'; } >"$work/huge-words.txt"
{ printf '=?'; repeat_text "b=" "$HUGE"; printf '\n'; } >"$work/huge-opened.txt"
{ printf 'Content-Type: text/plain;'; repeat_text " a=b;" "$HUGE"; printf '\n\n'; } \
  >"$work/huge-header.txt"
# A list nested 64 Ki levels deep on one line: each item is indented by at most 64 tabs.
repeat_text "<ul><li>" $((8 * 65536)) >"$work/nested-list.htm"
# 40 MB of encoded words, each with a charset label of its own that names no charset.
awk -v limit=$((40 * MB)) 'BEGIN {
  for (n = 0; size < limit; n++) { w = "=?x-bogus-" n "?q?a?= x"; print w; size += length(w) + 1 }
}' >"$work/many-labels.txt"

exec python3 - "$binary" "$work" <<'PYTHON'
import os, subprocess, sys, time

binary, work = sys.argv[1], sys.argv[2]
devnull = open(os.devnull, "wb")

# The commands as argument lists around the input's name (None: the input is on standard input).
def sorvane_txt(path):
    return [binary, "--convert"] + ([path] if path else [])

def sorvane_pdf(path):  # a PDF copy cleaned up
    return [binary, "--convert"] + ([path] if path else []) + ["/F"]

def sorvane_html(path):  # the option letters follow the file name
    return [binary, "--convert"] + ([path] if path else []) + ["/h"]

def sorvane_layout(path):  # the browser layout
    return [binary, "--convert"] + ([path] if path else []) + ["/hL"]

def fmt(path):
    return ["fmt", "-w", "72"] + ([path] if path else [])

def w3m(path):
    return ["w3m", "-dump", "-T", "text/html"] + ([path] if path else [])

def run(command, path, piped):
    """Runs `command` on the file `path`, named or through a pipe on standard input; returns the
    wall-clock seconds and the peak resident set size in MB of the command's process."""
    start = time.perf_counter()
    feeder = None
    if piped:
        feeder = subprocess.Popen(["cat", path], stdout=subprocess.PIPE)
        process = subprocess.Popen(command(None), stdin=feeder.stdout, stdout=devnull)
        feeder.stdout.close()
    else:
        process = subprocess.Popen(command(path), stdin=subprocess.DEVNULL, stdout=devnull)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if feeder:
        feeder.wait()
    if status != 0:
        sys.exit(f"{command(path)} failed with status {status}")
    return elapsed, usage.ru_maxrss / 1024

def have(tool):
    return any(os.access(os.path.join(d, tool), os.X_OK) for d in os.environ["PATH"].split(":"))

def timed(command, path, piped, runs):
    """The best of `runs` runs: the work is the same each time, and a shared machine only ever
    adds to it (it has slow spells of a second or so, in which a run takes half as long again)."""
    return min(run(command, path, piped)[0] for _ in range(runs))

def pair(label, ours, theirs, peer, path, runs):
    """Times Sorvane and its peer from a file and from standard input: each tool's runs in two
    rounds, the peer's between them, so that one slow spell does not take all runs of one tool."""
    size = os.path.getsize(path)
    for piped in (False, True):
        source = "stdin" if piped else "file "
        mine = other = float("inf")
        for _ in range(2):
            mine = min(mine, timed(ours, path, piped, runs))
            if have(peer):
                other = min(other, timed(theirs, path, piped, runs))
        line = f"  {label:<10} {source} sorvane {mine * 1000:8.1f} ms {size / 1e6 / mine:7.1f} MB/s"
        if have(peer):
            line += f" | {peer} {other * 1000:8.1f} ms {size / 1e6 / other:7.1f} MB/s"
            line += f" | ratio {other / mine:5.2f}"
        else:
            line += f" | {peer} not installed"
        print(line, flush=True)

print("Time (best of runs; ratio = peer's time / sorvane's time, above 1: sorvane is faster)")
pair("TXT 32 KB", sorvane_txt, fmt, "fmt", f"{work}/mail32k.txt", 41)
pair("TXT 10 MB", sorvane_txt, fmt, "fmt", f"{work}/mail10.txt", 9)
pair("PDF 10 MB", sorvane_pdf, fmt, "fmt", f"{work}/pdf10.txt", 9)
pair("HTML 1 MB", sorvane_html, w3m, "w3m", f"{work}/page1.htm", 9)
pair("HTML 10 MB", sorvane_html, w3m, "w3m", f"{work}/page10.htm", 3)
pair("Layout 1 MB", sorvane_layout, w3m, "w3m", f"{work}/page1.htm", 9)
pair("Layout 10MB", sorvane_layout, w3m, "w3m", f"{work}/page10.htm", 3)

print("Scaling (time for 10 MB / time for 1 MB, from a file)")
for label, command, name in (("TXT", sorvane_txt, "mail"), ("HTML", sorvane_html, "page")):
    suffix = "txt" if name == "mail" else "htm"
    t1 = timed(command, f"{work}/{name}1.{suffix}", False, 5)
    t10 = timed(command, f"{work}/{name}10.{suffix}", False, 5)
    print(f"  {label:<5} 1 MB {t1 * 1000:8.1f} ms   10 MB {t10 * 1000:8.1f} ms   factor {t10 / t1:5.2f}")

print("Peak memory for 100 MB (maximum resident set size)")
for label, command, path in (("TXT", sorvane_txt, f"{work}/mail100.txt"),
                             ("HTML", sorvane_html, f"{work}/page100.htm"),
                             ("Layout", sorvane_layout, f"{work}/page100.htm")):
    for piped in (False, True):
        source = "stdin" if piped else "file "
        seconds, peak = run(command, path, piped)
        print(f"  {label:<5} {source} {peak:8.1f} MB   ({seconds:6.2f} s)", flush=True)

def sorvane_with(options):
    return lambda path: [binary, "--convert"] + ([path] if path else []) + [options]

print("Peak memory for one huge line, tag or paragraph (limit: 64 MB + twice its size)")
for label, command, name in (("TXT line", sorvane_txt, "huge-line.txt"),
                             ("HTML line", sorvane_html, "huge-line.htm"),
                             ("open tag", sorvane_html, "huge-open.htm"),
                             ("tag shown", sorvane_with("/H"), "huge-tag.htm"),
                             ("soft /X", sorvane_with("/X"), "huge-soft.txt"),
                             ("blanks", sorvane_txt, "huge-blanks.txt"),
                             ("blanks /X", sorvane_with("/X"), "huge-blanks.txt"),
                             ("quotes", sorvane_txt, "huge-quotes.txt"),
                             ("codes /X", sorvane_with("/X"), "huge-codes.txt"),
                             ("words /X", sorvane_with("/X"), "huge-words.txt"),
                             ("=? /X", sorvane_with("/X"), "huge-opened.txt"),
                             ("header /X", sorvane_with("/X"), "huge-header.txt")):
    path = f"{work}/{name}"
    limit = 64 + 2 * os.path.getsize(path) / 2**20
    for piped in (False, True):
        source = "stdin" if piped else "file "
        seconds, peak = run(command, path, piped)
        print(f"  {label:<10} {source} {peak:8.1f} MB of {limit:5.0f} MB   ({seconds:6.2f} s)",
              flush=True)

print("Peak memory for 40 MB of distinct charset labels, /X (limit: 64 MB)")
for piped in (False, True):
    source = "stdin" if piped else "file "
    seconds, peak = run(sorvane_with("/X"), f"{work}/many-labels.txt", piped)
    print(f"  {source} {peak:8.1f} MB   ({seconds:6.2f} s)", flush=True)
    if peak >= 64:
        sys.exit(f"distinct labels took {peak:.1f} MB")

print("A list nested 64 Ki levels deep, /h (limit: 64 MB)")
path = f"{work}/nested-list.htm"
for piped in (False, True):
    source = "stdin" if piped else "file "
    seconds, peak = run(sorvane_html, path, piped)
    size = len(subprocess.run(sorvane_html(path), stdout=subprocess.PIPE, check=True).stdout)
    print(f"  {source} {peak:8.1f} MB, {size / 1e6:6.2f} MB of output   ({seconds:6.2f} s)",
          flush=True)
    if peak >= 64:
        sys.exit(f"a nested list took {peak:.1f} MB")
PYTHON
