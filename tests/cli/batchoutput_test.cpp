// The batch result written in pieces gives the bytes of the whole text encoded at once, also
// where a CR LF pair or a character of several bytes falls on a piece's edge.
#include "batch/batchoutput.h"

#include <gtest/gtest.h>

#include <sstream>

#include "text/text.h"

namespace sorvane {
namespace {

// Characters encoded at a time by the writer.
constexpr size_t PieceLength = size_t{1} << 16;

TEST(BatchOutput, PiecesGiveTheBytesOfTheWholeText) {
  for (const size_t before : {PieceLength - 2, PieceLength - 1, PieceLength, 2 * PieceLength - 1}) {
    for (const Text& tail : {Text(U"\r\nnext"), Text(U"\r\r\n"), Text(U"\u00e9\U0001F600\r"),
                             Text(U"\n\r\n"), Text(1, char32_t{0xD800})}) {
      const Text text = Text(before, U'a') + tail + Text(PieceLength, U'b') + U"\r\n";
      std::ostringstream out;
      ASSERT_TRUE(WriteWithLfBreaks(text, out));
      EXPECT_EQ(out.str(), EncodeUtf8WithLfBreaks(text)) << "cut after " << before;
    }
  }
}

TEST(BatchOutput, AFailingStreamIsReported) {
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(WriteWithLfBreaks(U"text\r\n", out));
}

}  // namespace
}  // namespace sorvane
