// Hex code decoding on long texts: codes throughout (Windows ANSI, UTF-8, a KOI8-R mail part),
// encoded words, and a text made of soft line breaks; and a mail of paragraphs fed in pieces.
#include <benchmark/benchmark.h>

#include <string_view>

#include "hexcodes/hexcodes.h"
#include "pipeline/pieces.h"
#include "testtext.h"

namespace sorvane {
namespace {

using testing::Repeat;

void BM_HexCodesMailText(benchmark::State& state) {
  const Text source =
      Repeat(U"Caf=E9 au lait, cr=E8me br=FBl=E9e and a soft line break at the end=\r\n",
             static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    Text text = source;
    DecodeHexCodesTxt(text, U">");
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_HexCodesMailText)->Range(1 << 10, 1 << 16);

// Lines of `piece` after `header`, as many as the benchmark's range asks for.
void RunOnLines(benchmark::State& state, const Text& header, const Text& piece) {
  const Text source = header + Repeat(piece, static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    Text text = source;
    DecodeHexCodesTxt(text, U">");
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}

void BM_HexCodesUtf8MailText(benchmark::State& state) {
  RunOnLines(state, U"",
             U"Caf=C3=A9 au lait, cr=C3=A8me br=C3=BBl=C3=A9e =E2=80=94 soft break=\r\n");
}
BENCHMARK(BM_HexCodesUtf8MailText)->Range(1 << 10, 1 << 16);

void BM_HexCodesKoi8rPart(benchmark::State& state) {
  RunOnLines(state, U"Content-Type: text/plain; charset=koi8-r\r\n\r\n",
             U"=F0=D2=C9=D7=C5=D4, =CB=C1=CB =C4=C5=CC=C1? And a soft line break=\r\n");
}
BENCHMARK(BM_HexCodesKoi8rPart)->Range(1 << 10, 1 << 16);

void BM_HexCodesEncodedWords(benchmark::State& state) {
  RunOnLines(state, U"", U"Subject: =?UTF-8?B?R3LDvMOfZQ==?= =?ISO-8859-1?Q?_=E0_vous?=\r\n");
}
BENCHMARK(BM_HexCodesEncodedWords)->Range(1 << 10, 1 << 16);

void BM_HexCodesSoftBreaksOnly(benchmark::State& state) {
  const Text source = U"a" + Repeat(U"=\r\n", static_cast<size_t>(state.range(0))) + U"b";
  for (auto _ : state) {
    Text text = source;
    DecodeHexCodesTxt(text, U">");
    benchmark::DoNotOptimize(text);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HexCodesSoftBreaksOnly)->Range(1 << 10, 1 << 18)->Complexity();

// Counts what it is given.
class CountingSink final : public TextSink {
 public:
  void Put(std::u32string_view piece) override { count += piece.size(); }
  void Finish() override {}

  size_t count = 0;
};

// Paragraphs of soft-broken lines with a quoted line, fed whole (second argument 0) or in pieces
// of that many characters, as the batch conversion reads a file.
void BM_HexCodesParagraphs(benchmark::State& state) {
  const Text source = Repeat(
      U"Caf=E9 au lait, cr=E8me br=FBl=E9e and a soft line break at the end=\r\n"
      U"of a paragraph of codes, C=C3=A9line =E2=80=94 which then ends.\r\n"
      U"> a quoted soft break=\r\n> and its line\r\n\r\n",
      static_cast<size_t>(state.range(0)));
  const auto pieceLength = static_cast<size_t>(state.range(1));
  for (auto _ : state) {
    if (pieceLength == 0) {
      Text text = source;
      DecodeHexCodesTxt(text, U">");
      benchmark::DoNotOptimize(text);
      continue;
    }
    CountingSink out;
    HexCodePass pass(HexCodeVariant::Txt, U">", out);
    for (size_t at = 0; at < source.size(); at += pieceLength) {
      pass.Put(std::u32string_view(source).substr(at, pieceLength));
    }
    pass.Finish();
    benchmark::DoNotOptimize(out.count);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_HexCodesParagraphs)->Args({1 << 14, 0})->Args({1 << 14, 1 << 16});

}  // namespace
}  // namespace sorvane
