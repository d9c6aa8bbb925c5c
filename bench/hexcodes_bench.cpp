// Hex code decoding on long texts: codes throughout (Windows ANSI, UTF-8, a KOI8-R mail part),
// encoded words, and a text made of soft line breaks.
#include <benchmark/benchmark.h>

#include "hexcodes.h"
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

}  // namespace
}  // namespace sorvane
