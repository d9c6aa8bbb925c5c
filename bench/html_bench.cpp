// How fast the HTML scanner renders pages, and that it stays linear in the page length: a
// typical page, a page of a megabyte, and a megabyte behind a "<" that never closes. Also what
// an HTML conversion pays for the shipped character-name table, which it reads afresh each time,
// and the window's conversion of a page with its hex codes.
#include <benchmark/benchmark.h>

#include <string>

#include "html/html.h"
#include "program/driver.h"
#include "program/store.h"

namespace sorvane {
namespace {

CharacterNameTable BenchTable() {
  std::string records = "amp,&\r\nlt,<\r\ngt,>\r\nquot,#34\r\nnbsp,#160\r\neacute,#233\r\n";
  // Further names in front of the common ones make the table as long as the shipped one.
  for (int i = 0; i < 240; ++i)
    records += "name" + std::to_string(i) + ",#" + std::to_string(i + 256) + "\r\n";
  records += "hellip,#133\r\neuro,#128\r\n";
  CharacterNameTable table;
  ReadCharacterNames(table, records);
  return table;
}

// A page of about `bytes` characters: headings, paragraphs, lists, a table and references.
Text Page(size_t bytes) {
  const Text block =
      U"<h2>Section</h2>\r\n"
      U"<p>Caf&eacute; prices went up again &hellip; the <b>new</b> list is\r\n"
      U"on <a href=\"prices.htm\">this page</a> &amp; costs &euro;&nbsp;2 &#8217;each&#8217;.\r\n"
      U"<ul>\r\n<li>tea<li>coffee &#233;\r\n<ol><li>one<li>two</ol>\r\n</ul>\r\n"
      U"<table border=1><tr><td>A<td>B\r\n<tr><td>C<td>D</table>\r\n"
      U"<!-- a comment\r\n over two lines -->\r\n"
      U"<script>\r\nvar x = 1;\r\n</script>\r\n";
  Text page = U"<html><head><title>Bench</title></head><body>\r\n";
  while (page.size() < bytes) page += block;
  return page + U"</body></html>\r\n";
}

// A page of the shape that bench/compare.sh makes, with its bare LF line breaks: sections of
// short paragraphs with inline tags, small lists and tables, a few references.
Text ComparePage(size_t bytes) {
  Text page = U"<html><head><title>Benchmark page</title></head><body>\n";
  for (int n = 1; page.size() < bytes; ++n) {
    const Text number = DecimalText(n);
    page += U"<h2>Section ";
    page += number;
    page += U"</h2>\n<p>This is <b>paragraph</b> number ";
    page += number;
    page += U" with a <a href=\"page";
    page += number;
    page +=
        U".htm\">link</a>,\n"
        U"some <i>italic</i> words, caf&eacute; &amp; cr&#232;me and more text that wraps\n"
        U"over several source lines as pages usually do.</p>\n"
        U"<ul><li>first item</li><li>second item</li></ul>\n"
        U"<table><tr><td>cell one</td><td>cell two</td></tr></table><br>\n";
  }
  return page + U"</body></html>\n";
}

void Render(benchmark::State& state, const Text& page, bool tagsShown = true) {
  const CharacterNameTable table = BenchTable();
  for (auto _ : state) benchmark::DoNotOptimize(HtmlToText(page, tagsShown, table));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}

constexpr size_t KiB = 1024;

void BM_HtmlToText30KB(benchmark::State& state) {
  Render(state, Page(30 * KiB));
}
void BM_HtmlToText1MB(benchmark::State& state) {
  Render(state, Page(KiB * KiB));
}
// The page of the batch comparison, as `--convert FILE /h` renders it: no markers.
void BM_HtmlToTextComparePage1MB(benchmark::State& state) {
  Render(state, ComparePage(KiB * KiB), false);
}
// A "<" near the start that no ">" follows: every later line joins its tag text.
void BM_HtmlToTextUnclosedTag1MB(benchmark::State& state) {
  Text page = U"text <a href=\r\n";
  while (page.size() < KiB * KiB) page += U"  plain words &amp; more words, line after line\r\n";
  Render(state, page);
}

// The shipped table file: found, read from disk, parsed and indexed, as at the start of every
// HTML conversion.
CharacterNameTable LoadShippedTable() {
  CharacterNameTable table;
  LoadCharacterNames(table, {SORVANE_DATA_DIR});
  return table;
}

void BM_LoadShippedTable(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadShippedTable());
}

// A whole conversion of a 30 KB page as the window runs it: the table loaded, then the page.
void BM_ConvertPage30KBWithShippedTable(benchmark::State& state) {
  const Text page = Page(30 * KiB);
  for (auto _ : state) {
    const CharacterNameTable table = LoadShippedTable();
    benchmark::DoNotOptimize(HtmlToText(page, false, table));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}

// The window's conversion of a 30 KB page with hex codes decoded: the hex codes, then the scan,
// as one click runs them.
void BM_WindowPassesPage30KB(benchmark::State& state) {
  const CharacterNameTable table = BenchTable();
  const Text page = Page(30 * KiB);
  Store store;
  store.HexOption = "X";
  for (auto _ : state) {
    state.PauseTiming();  // the fresh copy each run needs is not the conversion's cost
    Text text = page;
    state.ResumeTiming();
    RunHtmlPasses(text, store, table);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}

BENCHMARK(BM_HtmlToText30KB);
BENCHMARK(BM_HtmlToText1MB);
BENCHMARK(BM_HtmlToTextComparePage1MB);
BENCHMARK(BM_HtmlToTextUnclosedTag1MB);
BENCHMARK(BM_LoadShippedTable);
BENCHMARK(BM_ConvertPage30KBWithShippedTable);
BENCHMARK(BM_WindowPassesPage30KB)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorvane
