// How the bytes of a file become text: a byte-order mark decides; then a charset the user
// forces; then, for a page, the charset it declares near its start; otherwise UTF-8, each byte
// outside a well-formed sequence read as its Windows-1252 character. Whatever the charset, no
// byte is ever lost: a byte that is no part of a character is read as its Windows-1252 one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "bytes/charsets.h"
#include "pipeline/pieces.h"
#include "text/text.h"

namespace sorvane {

// What besides a byte-order mark decides how bytes are read.
struct ByteDecoding {
  std::string ForcedCharset;  // a charset label the user gave; empty: none
  bool Html = false;          // the bytes are a page: the charset it declares counts
};

struct DecodedBytes {
  Text Content;
  // When a page declared charsets but none that is known, and was read as UTF-8 for that
  // reason: the first label it declared. Empty otherwise.
  std::string UnknownCharset;
};

// `bytes` as text, by the order above. A forced charset that is not known counts as none.
DecodedBytes DecodeFileBytes(std::string_view bytes, const ByteDecoding& decoding);

// How a file's bytes are read, as its first bytes decide.
struct DecodingChoice {
  size_t MarkLength = 0;  // the bytes of the byte-order mark at the start: no part of the text
  std::string Label = "utf-8";  // the charset the bytes are read in
  std::string UnknownCharset;   // as in DecodedBytes
};

// The bytes at the start of a file that decide how it is read: a page declares its charset
// within them, as browsers look for it, and a byte-order mark lies within them too.
inline constexpr size_t DecidingLength = 1024;

// How the bytes that begin with `head` are read, by the order above. `head` is the first
// DecidingLength bytes of the file, or all of it when it is shorter; bytes beyond those count
// for nothing.
DecodingChoice ChooseDecoding(std::string_view head, const ByteDecoding& decoding);

// Decodes bytes that come in pieces cut anywhere, as a choice says, and hands the text on in
// pieces: together exactly the text that DecodeFileBytes gives for the bytes as a whole. A
// character that a piece ends inside waits for the next piece; only at the end of the bytes is
// it read as cut short. The conversion keeps its state from one piece to the next (a shift state,
// the first half of a surrogate pair).
class ByteDecoderPass {
 public:
  ByteDecoderPass(const DecodingChoice& choice, TextSink& next);
  ByteDecoderPass(const ByteDecoderPass&) = delete;
  ByteDecoderPass& operator=(const ByteDecoderPass&) = delete;

  // Takes the next piece of the bytes.
  void Put(std::string_view bytes);
  // The bytes have ended: what was held back goes on, and the next pass is finished too.
  void Finish();

 private:
  // Decodes a slice of the bytes, and the bytes held back before it, into `decoded_`.
  void DecodeSlice(std::string_view bytes);
  // Decodes the front of `bytes` into `decoded_`; returns how many bytes it read (see
  // Charset::DecodePiece).
  size_t DecodeFront(std::string_view bytes, bool more);
  void HandOn();

  TextSink& next_;
  Charset charset_;
  bool ownUtf8_ = false;      // UTF-8 is read by the program's own reader, as every other text is
  size_t markLeft_ = 0;       // the bytes of the byte-order mark still to skip
  std::string held_;          // the bytes of a character that the last piece ended inside
  Text decoded_;              // the text of the slice being decoded, reused from slice to slice
  size_t decodedLength_ = 0;  // the characters of `decoded_` that hold it
};

// What the `<meta>` tags within the first 1024 bytes of a page declare.
struct DeclaredCharset {
  // The label of the first `<meta>` that declares a known charset; none when no `<meta>` does.
  std::optional<std::string> Label;
  // The label of the first `<meta>` that declares a charset that is not known; empty when none.
  std::string FirstUnknown;
};

// A `<meta charset=...>`, or a `<meta http-equiv="Content-Type" content="...; charset=...">`,
// attributes in any order and case, values quoted or not, the whole tag within the first 1024
// bytes. A charset attribute declares its value whatever a content attribute says. Tags inside
// comments and inside the attribute values of other tags declare nothing. A declared UTF-16 or
// UTF-32 is known (a page whose tags read as ASCII is not in either, and is read as UTF-8);
// "x-user-defined" and the labels that name no decoder are not.
DeclaredCharset FindDeclaredCharset(std::string_view bytes);

}  // namespace sorvane
