// Hex code decoding on long texts: codes throughout, and a text made of soft line breaks.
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
