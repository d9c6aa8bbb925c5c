// Charsets: what a charset label names, and the decoding of bytes in that charset.
//
// A label (a page's declared charset, an --encoding name, the charset of an encoded mail word or
// of a mail part) is read as browsers read it: trimmed of ASCII white space, in any case, and
// looked up in the label table (charsetlabels.h), so "ISO-8859-1", "latin1" and "US-ASCII" all
// name windows-1252, "Shift_JIS" and "x-sjis" name shift_jis. Each encoding of the table is
// decoded by the system's iconv under the name that carries the browsers' reading of it:
// windows-1252 with its five unassigned bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D as U+0081, U+008D,
// U+008F, U+0090, U+009D; gbk by the GB18030 decoder; big5 as Big5-HKSCS; shift_jis as
// Windows-31J (CP932); euc-kr as Windows-949 (CP949). A label that the table lacks goes to iconv
// as it is written ("UTF-32LE", "UTF-7", "CP850").
//
// Decoding never stops and never loses a byte: a byte that is not part of a character of the
// charset is read as its Windows-1252 character (in UTF-16 and UTF-32 the bytes of the whole
// invalid unit), and decoding goes on behind it.
//
// Usage:
//   Charset koi8("koi8-r");
//   if (koi8.Known()) text = koi8.Decode(bytes);
//   std::optional<Text> word = Charset("utf-8").DecodeValid(bytes);  // none: invalid bytes
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/holds.h"
#include "text/text.h"

namespace sorvane {

// The encoding that `label` names: the label table's name for it ("windows-1252" for
// " ISO-8859-1 "), or, for a label that the table lacks, the label itself, trimmed and in lower
// case ("utf-32le" for "UTF-32LE").
std::string EncodingOfLabel(std::string_view label);

// A charset name as a person types it, for the batch's --encoding: the label itself when the
// label table or iconv knows it; else the table's label that reads the same once "-", "_" and
// blanks are left out of both ("latin-1" gives "latin1", "utf_8" "utf-8", "windows_1252"
// "windows-1252"), else the label so squeezed when iconv knows that; else the label itself. A
// page's or a mail's label is never read so: it keeps the browsers' reading.
std::string TypedCharsetLabel(std::string_view label);

// Whether two labels name the same encoding ("latin1" and "windows-1252", "x-sjis" and
// "Shift_JIS").
bool SameEncoding(std::string_view first, std::string_view second);

// Whether `label` is one of the names of US-ASCII (IANA's: "US-ASCII", "ASCII",
// "ANSI_X3.4-1968", "ISO646-US", "us", "cp367", ...), in any case. Such a label says nothing about
// bytes above 127; the label table widens it to windows-1252.
bool NamesUsAscii(std::string_view label);

// A charset resolved from a label, ready to decode. It holds an open iconv conversion, so it is
// moved, not copied; decoding changes that conversion's state, which each call starts afresh.
class Charset {
 public:
  explicit Charset(std::string_view label);
  ~Charset();
  Charset(Charset&& other) noexcept;
  Charset& operator=(Charset&& other) noexcept;
  Charset(const Charset&) = delete;
  Charset& operator=(const Charset&) = delete;

  // Whether the charset can be decoded. Not known: a label that neither the table nor iconv
  // knows, and the table's "x-user-defined", which iconv has no decoder for.
  bool Known() const { return known_; }

  // The encoding the label names (see EncodingOfLabel).
  const std::string& Encoding() const { return encoding_; }

  // The name under which iconv decodes it ("CP932" for shift_jis); empty when not known.
  const std::string& SystemName() const { return systemName_; }

  // The bytes of one code unit: 2 in UTF-16, 4 in UTF-32, 1 in every other charset.
  size_t UnitLength() const { return unitLength_; }

  // `bytes` as text; invalid bytes become their Windows-1252 characters. A charset that is not
  // known reads every byte that way.
  Text Decode(std::string_view bytes);

  // Bytes that come in pieces, the conversion's state kept from one piece to the next: the
  // characters of `bytes` are appended to `out` as Decode reads them, and the count of bytes read
  // is returned. With `more` (the text goes on in a next piece), a character that `bytes` ends
  // inside is left unread, to be given again at the front of the next piece: at most
  // MaxSequenceLength bytes. Without `more`, `bytes` ends the text: every byte is read, what the
  // conversion holds back is appended, and the next call begins a text afresh.
  size_t DecodePiece(std::string_view bytes, bool more, Text& out);

  // The longest byte sequence that one character takes in the table's encodings (four in
  // GB18030 and UTF-8), with room for an ISO-2022 escape sequence before it.
  static constexpr size_t MaxSequenceLength = 8;

  // `bytes` as text when every byte is part of a character of the charset; none otherwise, and
  // always none for a charset that is not known.
  std::optional<Text> DecodeValid(std::string_view bytes);

  // DecodeValid for a long run of bytes, read `piece` bytes at a time so that its characters need
  // not all be held: when the run is valid and decodes into no more than `most` characters, they
  // are given to `take` a piece at a time and their count is returned; otherwise none, and
  // nothing is given. The run is read twice.
  static constexpr size_t LongRunPiece = HoldLength(size_t{64} * 1024);
  std::optional<size_t> DecodeValidInPieces(std::string_view bytes, size_t most,
                                            const std::function<void(std::u32string_view)>& take,
                                            size_t piece = LongRunPiece);

  // One step of reading a byte run piece by piece: the first character of `bytes`, read from the
  // charset's starting state as if nothing came before, is appended to `out`. `bytes` is all
  // there is: a character cut off by its end is invalid. When the first byte (in UTF-16 and
  // UTF-32 the first unit) is not part of a character, its Windows-1252 characters are appended
  // instead and `Valid` is false. Either way `Length` (at least 1 when `bytes` is not empty)
  // tells how many bytes the step read.
  struct Step {
    size_t Length = 0;
    bool Valid = false;
  };
  Step DecodeFirst(std::string_view bytes, Text& out);

 private:
  struct Converted {
    size_t Taken = 0;         // the bytes converted
    bool Incomplete = false;  // stopped at a sequence that the bytes end inside
  };
  // Converts `bytes` from the current state, appending to `out`, up to the first sequence that
  // is invalid or that the bytes end inside. A byte that the decoder of a multi-byte charset reads
  // alone as a C1 control character (U+0080 to U+009F) counts as invalid: it stands for no
  // character of the charset, and is read as its Windows-1252 character as any other such byte.
  Converted Convert(std::string_view bytes, Text& out);
  // The same as the system's decoder reads them.
  Converted ConvertAsTheSystemDoes(std::string_view bytes, Text& out);
  // Whether some byte is read alone as a C1 control character (learned on first use); `loneC1_`
  // then tells which.
  bool HasLoneC1Bytes();
  void LearnLoneC1Bytes();
  // Reads `bytes` from the start state `piece` bytes at a time, giving `take` the characters of
  // each; false, at the first byte that is part of no character, when they are not all valid.
  template <class Take>
  bool ReadValidPieces(std::string_view bytes, size_t piece, Take&& take);
  // Returns the conversion to its start state.
  void Reset();
  // Appends the characters that the conversion still holds back and returns to the start state.
  void Finish(Text& out);
  // Appends the Windows-1252 characters of the invalid unit at the front of `bytes`; returns its
  // length.
  size_t AppendInvalidUnit(std::string_view bytes, Text& out) const;
  // Whether every byte alone is a character or invalid (learned on first use); `byteChars_`
  // then holds each byte's character.
  bool IsSingleByte();
  void LearnSingleBytes();

  // What a single-byte charset (as most are: ISO-8859-2, KOI8-R, Windows-1251) reads each byte
  // as, so that reading a run byte by byte needs no call of iconv.
  enum class SingleBytes { NotLearned, Learned, NotSingleByte };
  static constexpr char32_t InvalidByte = 0xFFFFFFFF;

  std::string encoding_;
  std::string systemName_;
  void* conversion_ = nullptr;  // the iconv_t, kept out of this header
  bool known_ = false;
  size_t unitLength_ = 1;  // the bytes of one code unit: 2 in UTF-16, 4 in UTF-32, else 1
  SingleBytes singleBytes_ = SingleBytes::NotLearned;
  std::array<char32_t, 256> byteChars_{};  // with `Learned`: each byte's character, or InvalidByte
  enum class LoneC1 { NotLearned, None, Some };
  LoneC1 loneC1State_ = LoneC1::NotLearned;
  std::array<bool, 256> loneC1_{};  // with `Some`: each byte read alone as a C1 character
};

}  // namespace sorvane
