// The speed of the TXT-mode reflow on a generated mail reply (quoted paragraphs, blank lines, a
// list), at the text area's size and repeated to 1 MB and 10 MB: the rate must stay the same.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include <string>

#include "pipeline/chain.h"
#include "pipeline/conversion.h"
#include "program/driver.h"
#include "program/store.h"
#include "reflow/reflow.h"
#include "text/text.h"

namespace sorvane {
namespace {

// The text area's capacity: the size of a typical text to convert.
constexpr std::size_t MailLength = 32700;

// The width at which the sender's program wrapped the lines.
constexpr std::size_t WrapWidth = 72;

const char32_t* const Words[] = {
    U"the",    U"mail",   U"program", U"wraps",  U"every", U"line",   U"at",      U"a",
    U"fixed",  U"width,", U"so",      U"that",   U"each",  U"para-",  U"graph",   U"becomes",
    U"column", U"of",     U"short",   U"lines.", U"We",    U"agree:", U"quoting", U"is",
    U"fine",   U"3",      U"times",   U"over",   U"and",   U"Über",   U"résumé",  U"done.",
};

// Words in a fixed pseudo-random order, so every run measures the same text.
class WordSource {
 public:
  const char32_t* Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return Words[(state_ >> 33) % (sizeof Words / sizeof Words[0])];
  }

 private:
  std::uint64_t state_ = 1;
};

// A paragraph of `words` words wrapped at WrapWidth, each line beginning with `prefix`.
void AddParagraph(Text& text, WordSource& source, const Text& prefix, int words) {
  Text line = prefix;
  for (int i = 0; i < words; ++i) {
    const Text word = source.Next();
    if (line.size() > prefix.size() && line.size() + 1 + word.size() > WrapWidth) {
      text += line + CrLf();
      line = prefix;
    }
    if (line.size() > prefix.size()) line += Blank;
    line += word;
  }
  text += line + CrLf();
}

// A reply: greeting, quoted and twice-quoted paragraphs with quoted empty lines, own text, a
// bullet list, a signature; repeated until `length` characters, then cut there.
Text MailText(std::size_t length) {
  WordSource source;
  Text mail;
  while (mail.size() < MailLength) {
    mail += U"Hi Ann,\r\n\r\n";
    AddParagraph(mail, source, U"> > ", 40);
    mail += U"> >\r\n";
    AddParagraph(mail, source, U"> ", 60);
    mail += U">\r\n";
    AddParagraph(mail, source, U"> ", 35);
    mail += U"\r\n";
    AddParagraph(mail, source, U"", 80);
    mail += U"\r\nThe points:\r\n";
    for (int item = 0; item < 3; ++item) AddParagraph(mail, source, U"* ", 14);
    mail += U"\r\n   Indented after the list.\r\n";
    AddParagraph(mail, source, U"   ", 30);
    mail += U"\r\n-- \r\nBen\r\n\r\n";
  }
  mail.resize(MailLength);
  Text text;
  text.reserve(length);
  while (text.size() < length) text += mail;
  text.resize(length);
  return text;
}

void BM_ReflowMail(benchmark::State& state) {
  const Text input = MailText(static_cast<std::size_t>(state.range(0)));
  Store store;  // start-up settings
  store.Prestring.push_back(U'>');
  for (auto _ : state) {
    state.PauseTiming();  // the fresh copy each run needs is not the reflow's cost
    Text text = input;
    state.ResumeTiming();
    Reflow(text, store);
    benchmark::DoNotOptimize(text.data());
  }
  // One byte per character, as in the ANSI text the program reads.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_ReflowMail)
    ->Arg(MailLength)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);

// The window's conversion of `input` with `store`'s settings, as one click runs it.
void TimeWindowPasses(benchmark::State& state, const Text& input, const Store& store) {
  for (auto _ : state) {
    state.PauseTiming();
    Text text = input;
    state.ResumeTiming();
    RunPlainPasses(text, store);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

// The window's conversion of a full text area: hex codes, then the reflow. The window stays
// responsive while this stays within a couple of milliseconds.
void BM_WindowPassesMail(benchmark::State& state) {
  Store store;
  store.HexOption = "X";
  store.Prestring.push_back(U'>');
  TimeWindowPasses(state, MailText(MailLength), store);
}
BENCHMARK(BM_WindowPassesMail)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Text copied from a PDF, of `length` characters: pages of 48 lines wrapped at WrapWidth, long
// words split at some line ends, each page closed by a running footer, a page number, a form
// feed and a running header, and now and then three bullet items.
Text PdfCopyText(std::size_t length) {
  WordSource source;
  Text text;
  text.reserve(length + 100);
  std::size_t lines = 0;
  int page = 1;
  Text line;
  const auto endLine = [&](const Text& ending) {
    text += line + ending + U"\n";
    line.clear();
    if (++lines < 48) return;
    const std::u32string number(1, U'0' + static_cast<char32_t>(page % 10));
    text += U"\nAnnual Report 2026   page " + number + U"\n" + number + U"\n\fChapter 3. Data " +
            U"Handling " + number + U"\n";
    ++page;
    lines = 0;
  };
  while (text.size() < length) {
    for (int word = 0; word < 70; ++word) {
      Text next = source.Next();
      if (!line.empty() && line.size() + 1 + next.size() > WrapWidth) {
        if (next.size() > 6 && word % 3 == 0) {
          line += U" " + next.substr(0, next.size() / 2) + U"-";
          next = next.substr(next.size() / 2);
        }
        endLine(U"");
      }
      line += (line.empty() ? U"" : U" ") + next;
    }
    endLine(U".");
    if (page % 3 == 0) {
      for (int item = 0; item < 3; ++item) text += U"\u2022 item " + Text(source.Next()) + U"\n";
    }
  }
  text.resize(length);
  return text;
}

// The batch's conversion of a PDF copy with "F": a reading that measures the lines and collects
// the words and the lines removed, then the conversion.
void BM_ConvertPdfCopy(benchmark::State& state) {
  const Text input = PdfCopyText(static_cast<std::size_t>(state.range(0)));
  Store store;
  store.PdfOption = "F";
  for (auto _ : state) {
    InputSurvey survey(false);
    FeedWhole(input, survey);
    ConvertedLineMeasure measure(store, survey);
    FeedWhole(input, measure);
    ChainPlan plan = FilePlan(store, survey);
    plan.longestLine = measure.LongestLine();
    plan.words = measure.Words();
    plan.pdfDecisions = measure.PdfDecisions();
    TextCollector out;
    PassChain conversion = ConversionChain(store, plan, out);
    FeedWhole(input, conversion);
    benchmark::DoNotOptimize(out.text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_ConvertPdfCopy)->Arg(MailLength)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The window's conversion of a PDF copy with "F", as one click runs it.
void BM_WindowPassesPdfCopy(benchmark::State& state) {
  Store store;
  store.PdfOption = "F";
  TimeWindowPasses(state, PdfCopyText(static_cast<std::size_t>(state.range(0))), store);
}
BENCHMARK(BM_WindowPassesPdfCopy)->Arg(MailLength)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorvane
