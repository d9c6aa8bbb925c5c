// Reading a file's bytes as text: 1 MB and 10 MB of mail decoded as UTF-8 (plain ASCII, accented
// letters, stray Windows-1252 bytes) and in charsets that the program's tables or iconv decode;
// then the line-break conversion of such a text. Each whole, as the window reads a file, and in
// the pieces in which the batch reads one.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bytes/decoding.h"
#include "linebreaks/linebreaks.h"
#include "testtext.h"

namespace sorvane {
namespace {

using testing::Repeat;

const std::string AsciiLine =
    "the mail program wraps every line at a fixed width, so that each\r\n";
const std::string Utf8Line =
    "Gr\xC3\xBC\xC3\x9F"
    "e aus K\xC3\xB6ln, the caf\xC3\xA9 \xE2\x80\x94 each line wrapped at a width\r\n";
const std::string Windows1252Line =
    "Gr\xFC\xDF"
    "e aus K\xF6ln, the caf\xE9 \x97 each line wrapped at a width\r\n";
const std::string Koi8rLine = "\xF0\xD2\xC9\xD7\xC5\xD4, \xCB\xC1\xCB \xC4\xC5\xCC\xC1? a line\r\n";
const std::string ShiftJisLine =
    "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x81\x81\x5B\x83\x8B: a line\r\n";

// `line` written over and over until as many bytes as the benchmark's argument.
std::string Lines(const benchmark::State& state, const std::string& line) {
  const auto length = static_cast<std::size_t>(state.range(0));
  return Repeat(line, length / line.size() + 1).substr(0, length);
}

void Decode(benchmark::State& state, const std::string& line, const ByteDecoding& decoding) {
  const std::string bytes = Lines(state, line);
  for (auto _ : state) {
    DecodedBytes decoded = DecodeFileBytes(bytes, decoding);
    benchmark::DoNotOptimize(decoded.Content.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_DecodeAscii(benchmark::State& state) {
  Decode(state, AsciiLine, {});
}
BENCHMARK(BM_DecodeAscii)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_DecodeUtf8Mail(benchmark::State& state) {
  Decode(state, Utf8Line, {});
}
BENCHMARK(BM_DecodeUtf8Mail)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_DecodeWindows1252AsUtf8(benchmark::State& state) {
  Decode(state, Windows1252Line, {});
}
BENCHMARK(BM_DecodeWindows1252AsUtf8)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_DecodeKoi8r(benchmark::State& state) {
  Decode(state, Koi8rLine, {"koi8-r"});
}
BENCHMARK(BM_DecodeKoi8r)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_DecodeShiftJis(benchmark::State& state) {
  Decode(state, ShiftJisLine, {"shift_jis"});
}
BENCHMARK(BM_DecodeShiftJis)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// Takes the text a pass hands on and keeps only its length: what a pass fed in pieces costs
// when nothing collects its text.
class Discard final : public TextSink {
 public:
  void Put(std::u32string_view piece) override { characters += piece.size(); }
  void Finish() override {}

  std::size_t characters = 0;
};

// The pieces in which a file is read.
constexpr std::size_t PieceLength = std::size_t{64} * 1024;

void DecodeInPieces(benchmark::State& state, const std::string& line,
                    const ByteDecoding& decoding) {
  const std::string bytes = Lines(state, line);
  const std::string_view all = bytes;
  for (auto _ : state) {
    Discard text;
    ByteDecoderPass pass(ChooseDecoding(all.substr(0, DecidingLength), decoding), text);
    for (std::size_t at = 0; at < all.size(); at += PieceLength)
      pass.Put(all.substr(at, PieceLength));
    pass.Finish();
    benchmark::DoNotOptimize(text.characters);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_DecodeUtf8MailInPieces(benchmark::State& state) {
  DecodeInPieces(state, Utf8Line, {});
}
BENCHMARK(BM_DecodeUtf8MailInPieces)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_DecodeShiftJisInPieces(benchmark::State& state) {
  DecodeInPieces(state, ShiftJisLine, {"shift_jis"});
}
BENCHMARK(BM_DecodeShiftJisInPieces)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// The line-break conversion of a text with `line` repeated, as a file opened in the window.
void Normalise(benchmark::State& state, const Text& line) {
  const Text input = Repeat(line, static_cast<std::size_t>(state.range(0)) / line.size());
  for (auto _ : state) {
    state.PauseTiming();  // the fresh copy each run needs is not the conversion's cost
    Text text = input;
    state.ResumeTiming();
    const LineBreakReport report = NormaliseLineBreaks(text, SIZE_MAX);
    benchmark::DoNotOptimize(report);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void BM_LineBreaksPcText(benchmark::State& state) {
  Normalise(state, U"the mail program wraps every line at a fixed width, so that each\r\n");
}
BENCHMARK(BM_LineBreaksPcText)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_LineBreaksLfText(benchmark::State& state) {
  Normalise(state, U"the mail program wraps every line at a fixed width, so that each\n");
}
BENCHMARK(BM_LineBreaksLfText)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_LineBreaksCrCrLfText(benchmark::State& state) {
  Normalise(state, U"the mail program wraps every line at a fixed width, so that each\r\r\n");
}
BENCHMARK(BM_LineBreaksCrCrLfText)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// The survey and then the conversion of a text with `line` repeated, each fed in pieces.
void NormaliseInPieces(benchmark::State& state, const Text& line) {
  const Text input = Repeat(line, static_cast<std::size_t>(state.range(0)) / line.size());
  const std::u32string_view all = input;
  for (auto _ : state) {
    LineBreakSurvey survey;
    for (std::size_t at = 0; at < all.size(); at += PieceLength)
      survey.Put(all.substr(at, PieceLength));
    survey.Finish();
    Discard text;
    LineBreakPass pass(survey.Form(), text);
    for (std::size_t at = 0; at < all.size(); at += PieceLength)
      pass.Put(all.substr(at, PieceLength));
    pass.Finish();
    benchmark::DoNotOptimize(text.characters);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void BM_LineBreaksPcTextInPieces(benchmark::State& state) {
  NormaliseInPieces(state, U"the mail program wraps every line at a fixed width, so that each\r\n");
}
BENCHMARK(BM_LineBreaksPcTextInPieces)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_LineBreaksLfTextInPieces(benchmark::State& state) {
  NormaliseInPieces(state, U"the mail program wraps every line at a fixed width, so that each\n");
}
BENCHMARK(BM_LineBreaksLfTextInPieces)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorvane
