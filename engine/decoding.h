// How the bytes of a file become text: a byte-order mark decides; then a charset the user
// forces; then, for a page, the charset it declares near its start; otherwise UTF-8, each byte
// outside a well-formed sequence read as its Windows-1252 character. Whatever the charset, no
// byte is ever lost: a byte that is no part of a character is read as its Windows-1252 one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text.h"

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
