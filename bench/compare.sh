#!/usr/bin/env bash
# Compares the batch conversion's throughput with common text tools: a 10 MB mail-like text
# against `fmt -w 72`, and a 1 MB HTML page against `w3m -dump` and `html2text`. Each command
# runs three times; the best time counts.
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

text_bytes=$((10 * 1000 * 1000))
html_bytes=$((1000 * 1000))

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

# An HTML page: headings, paragraphs with inline tags, lists, tables and references.
make_page() {
  awk -v limit="$1" 'BEGIN {
    print "<html><head><title>Benchmark page</title></head><body>"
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
    print "</body></html>"
  }'
}

# The best of three wall-clock times of a command, in seconds; its output is thrown away.
best_time() {
  local best="" start end elapsed
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    elapsed=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }')
    if [[ -z "$best" ]] || awk -v a="$elapsed" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$elapsed
    fi
  done
  echo "$best"
}

throughput() {  # bytes seconds -> MB/s
  awk -v b="$1" -v t="$2" 'BEGIN { if (t <= 0) t = 0.000001; printf "%.1f", b / 1e6 / t }'
}

ratio() {  # ours theirs -> ours / theirs
  awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) print "n/a"; else printf "%.2f", a / b }'
}

report() {  # label bytes seconds
  printf '  %-36s %8.3f s  %8s MB/s\n' "$1" "$3" "$(throughput "$2" "$3")"
}

have() { command -v "$1" >/dev/null 2>&1; }

echo "Plain text"
make_mail "$text_bytes" >"$work/mail.txt"
mail_size=$(stat -c %s "$work/mail.txt")
echo "  input: $mail_size bytes"
ours=$(best_time "$binary" --convert "$work/mail.txt")
report "sorvane --convert" "$mail_size" "$ours"
ours_rate=$(throughput "$mail_size" "$ours")
if have fmt; then
  theirs=$(best_time fmt -w 72 "$work/mail.txt")
  report "fmt -w 72" "$mail_size" "$theirs"
  echo "  ratio sorvane / fmt: $(ratio "$ours_rate" "$(throughput "$mail_size" "$theirs")")"
else
  echo "  fmt not found: skipped"
fi

echo "HTML"
make_page "$html_bytes" >"$work/page.htm"
page_size=$(stat -c %s "$work/page.htm")
echo "  input: $page_size bytes"
ours=$(best_time "$binary" --convert "$work/page.htm" /h)
report "sorvane --convert /h" "$page_size" "$ours"
ours_rate=$(throughput "$page_size" "$ours")
if have w3m; then
  theirs=$(best_time w3m -dump -T text/html "$work/page.htm")
  report "w3m -dump -T text/html" "$page_size" "$theirs"
  echo "  ratio sorvane / w3m: $(ratio "$ours_rate" "$(throughput "$page_size" "$theirs")")"
else
  echo "  w3m not found (Debian package w3m): skipped"
fi
if have html2text; then
  theirs=$(best_time html2text "$work/page.htm")
  report "html2text" "$page_size" "$theirs"
  echo "  ratio sorvane / html2text: $(ratio "$ours_rate" "$(throughput "$page_size" "$theirs")")"
else
  echo "  html2text not found (Debian package html2text): skipped"
fi
