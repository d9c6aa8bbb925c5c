// The inside of the hex-code pass: the decoder that applies the rules to a stretch of text, and
// what its files share. Callers use hexcodes.h.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bytes/charsets.h"
#include "hexcodes/hexcodes.h"
#include "pipeline/pieces.h"
#include "text/heldchars.h"
#include "text/text.h"

namespace sorvane::hexcodes {

constexpr size_t npos = CharsView::npos;

constexpr char32_t EqualsSign = U'=';
constexpr char32_t QuestionMark = U'?';

// A code is read from at most this many characters after the "=".
constexpr size_t CodeWidth = 2;

// The first and last codes that stand for a character of their own.
constexpr int FirstCharacterCode = 32;
constexpr int LastCharacterCode = 255;

// The decoded text is handed on whenever about this many characters have been read.
constexpr size_t HandOnLength = 4096;

// Characters below this are ASCII: only they can stand for a byte of their own.
constexpr char32_t FirstNonAscii = 0x80;

inline bool IsBlankOrTab(char32_t ch) {
  return ch == Blank || ch == Tab;
}

// The code of the "=" at `equals`: the hex digits among the (up to) two characters after it,
// taken from the left up to the first other character; no digit gives 0. (codes.cpp)
int ReadCode(CharsView text, size_t equals);

inline bool IsCharacterCode(int code) {
  return code >= FirstCharacterCode && code <= LastCharacterCode;
}

// The code at `pos` when an "=" stands there whose code is a character's (32 to 255, always two
// hex digits), else -1.
inline int CharacterCodeAt(CharsView text, size_t pos) {
  if (pos >= text.size() || text[pos] != EqualsSign) return -1;
  const int code = ReadCode(text, pos);
  return IsCharacterCode(code) ? code : -1;
}

// The length of the line break that begins at `pos`: 2 for CR LF, 1 for a bare LF, else 0.
inline size_t LineBreakLengthAt(CharsView text, size_t pos) {
  if (pos < text.size() && text[pos] == Lf) return 1;
  if (pos + 1 < text.size() && text[pos] == Cr && text[pos + 1] == Lf) return 2;
  return 0;
}

// Where the line that `pos` is on ends: at its LF, or at the text's end.
inline size_t LineEndFrom(CharsView text, size_t pos) {
  const size_t lf = text.find(Lf, pos);
  return lf == npos ? text.size() : lf;
}

struct EncodedWord {
  size_t Begin = 0;                  // the "=" of "=?"
  size_t End = 0;                    // behind the closing "?="
  std::string Label;                 // the charset, without a language suffix
  std::optional<std::string> Bytes;  // what its text stands for; none when the text is malformed
};

// The encoded word whose "=?" stands at `pos`, if the text there has the shape
// "=?charset?Q?text?=" (or B for Q, in either case). `ranOut` is set when there is none because
// the text ends too soon to tell, so that more text might make one. (words.cpp)
std::optional<EncodedWord> EncodedWordAt(CharsView text, size_t pos, bool& ranOut);

// From `Start` on, the codes are read in the charset `Label` (empty: no charset given).
struct PartCharset {
  size_t Start = 0;
  std::string Label;
};

// What an "=" before a line break is, in the TXT variant.
enum class SoftBreak {
  None,       // no soft line break: the "=" and the break stay
  Whole,      // the "=" and the break go
  KeepBreak,  // the "=" goes, the break stays for the prestring rules
};

// The rules, applied to the text a stretch at a time. A stretch begins at the text's start or at
// a safe cut and ends at a safe cut or at the text's end; what is carried from one to the next is
// the charset of the current part and the charsets opened so far.
//
// A member that only its own file calls is declared inline, so that the compiler weighs it for
// inlining as a member written in the class; the two that the scan runs for nearly every "=" are
// always inlined (a call there makes a text of soft line breaks a tenth slower).
class HexCodeDecoder {
 public:
  // ---- decoder.cpp: stretches in, decoded text out

  HexCodeDecoder(HexCodeVariant variant, const Text& prestring, TextSink& next);

  // Decodes `stretch` and hands the result on. `last`: it ends at the text's end.
  // `beginsLine`: the stretch begins at a line start, not inside a line.
  void Decode(CharsView stretch, bool last, bool beginsLine);

  // Decodes `stretch`, which ends inside a long line, up to the first place at or after `from`
  // that its scan reaches between two codes, and hands the result on; returns that place.
  // Nothing decoded before it reads past it but to look, and what it looks at lies at most a few
  // codes on, well inside the stretch: the next stretch begins at that place as the scan of the
  // whole text goes on there. A run in a part's charset stops there and goes on in the next
  // stretch. An "=?" whose encoded word (or the words after it) may run on behind the stretch
  // stops the scan before it: the place is then that "=", or 0 when it begins the stretch.
  // Returns 0, decoding nothing, where a Content-Type line is in the stretch (the charset it
  // names is taken up as the scan passes it).
  size_t DecodeUpToScannedCut(CharsView stretch, bool beginsLine, size_t from);

 private:
  // Decodes the stretch from its start as far as `end`, or a few characters past it where a code
  // or a run of them begun before it goes on; returns where the scan stands.
  inline size_t ScanUpTo(size_t end);
  // Stops the scan before the "=" at `pos`, whose reading may depend on what follows the stretch.
  size_t StopAt(size_t pos);
  // The charset a label names, if it is known: kept open while it is among the few dozen used
  // last, and never closed while it is the current part's. A label not known keeps nothing.
  Charset* CharsetFor(const std::string& label);

  // ---- codes.cpp: "=FF" codes, the UTF-8 sequences they form, soft line breaks

  // The "=" at `pos`: an encoded word, a code, a soft line break, or itself. Returns where the
  // search goes on.
  size_t DecodeEquals(size_t pos);
  // The "=" at `pos`, directly before a line break of `breakLength` characters (TXT variant). The
  // "=" that ends "?=" on a line that opens an encoded word is kept with its break, so that a word
  // too malformed to decode never swallows the next header line.
  [[gnu::always_inline]] inline SoftBreak SoftBreakAt(size_t pos, size_t breakLength) const;
  // Behind the soft line breaks from `pos` on that go whole (none in the HTML variant). With
  // `withinPart`, up to a line where another part's charset starts: a run read in a part's
  // charset ends with its part, while a UTF-8 sequence goes on across a soft line break that ends
  // a Content-Type line as across any other.
  size_t SkipSoftBreaks(size_t pos, bool withinPart);
  // The code `lead` at `pos` and the codes after it, when they form a UTF-8 sequence, become its
  // character; otherwise the code stands for its ANSI character alone.
  [[gnu::always_inline]] inline size_t DecodeUtf8Sequence(size_t pos, int lead);

  // ---- words.cpp: encoded words

  // The encoded word `first` and the words that follow it with nothing but white space between:
  // that white space goes, and words of one encoding are decoded together. Only a group's bytes
  // are held, so that a run of millions of words needs no record of each.
  size_t DecodeEncodedWords(EncodedWord&& first);
  // The encoded word that follows the one ending at `end` behind white space, if it decodes;
  // `ranOut` as for EncodedWordAt, and set too where the white space runs to the stretch's end.
  inline std::optional<EncodedWord> NextWord(size_t end, bool& ranOut);
  // Whether a word's text is well-formed and its charset known.
  inline bool Decodes(const EncodedWord& word);
  // The words of one encoding from `first` to the one that ends at `end`, whose bytes `joined`
  // holds when there are several: decoded together, so that a character split between two words
  // comes out whole; when the joined bytes are invalid, each word on its own, and a word that
  // does not decode as it was written.
  inline void AppendWordGroup(Charset& charset, const EncodedWord& first, size_t end,
                              const std::string& joined);
  // One word on its own: decoded, or as it was written.
  inline void AppendWord(Charset& charset, const EncodedWord& word);
  // Appends `bytes` decoded, if they are valid and no longer than the source they replace.
  inline bool AppendDecoded(Charset& charset, const std::string& bytes, size_t sourceBegin,
                            size_t sourceEnd);
  // An "=?" opens an encoded word somewhere on the line before `pos` (the "?" may be the one at
  // `pos`, or the first of the next stretch), in this stretch or before it.
  bool LineOpensWordBefore(size_t pos) const;
  // Behind the blanks, tabs and folded line breaks (a break followed by a blank or tab) at `pos`.
  inline size_t SkipFoldingWhiteSpace(size_t pos) const;

  // ---- partcharsets.cpp: the charsets that mail parts name, and runs of codes read in them

  // A run of codes from `pos` on, read as bytes in the part's charset: the codes, the ASCII
  // characters between them (each its own byte), and after the last code as many characters as
  // complete its character. A byte that is no part of a character keeps its ANSI meaning: a code
  // its ANSI character, any other character itself.
  //
  // A run that reaches the end of a stretch that is not the last (cut inside a paragraph of soft
  // line breaks) goes on in the next stretch, which then begins with it: the characters whose
  // bytes have all come are decoded, the other bytes are carried. Positions in a run count from
  // the start of what was carried, so that each byte's source is known however the run was cut.
  size_t DecodeCharsetRun(size_t pos);
  // Looks at the lines that start up to `pos` for Content-Type lines, once each.
  void FindPartCharsetsUpTo(size_t pos);
  // Whether a part's charset that has not been taken up starts at or before `pos`.
  bool PartStartsBy(size_t pos);
  // Takes up the charset of each Content-Type line that `pos` has passed. With none, with
  // US-ASCII, UTF-8 or a charset not known, codes are read as UTF-8 sequences and ANSI
  // characters.
  void FollowPartCharsets(size_t pos);

  // ---- The state

  const HexCodeVariant variant_;
  const Text prestring_;
  TextSink& next_;
  PieceBuffer out_;  // decoded, not yet handed on

  CharsView text_;               // the stretch being decoded
  bool last_ = false;            // the stretch ends the text
  bool atTextStart_ = true;      // the stretch begins the text
  bool lineOpenedWord_ = false;  // the line that the stretch begins inside holds "=?" before it

  // The parts' charsets.
  struct PartCharsets {
    std::vector<PartCharset> Found;  // those found so far, in order
    size_t Unread = 0;               // the start of the first line not yet looked at for them
    size_t Next = 0;                 // the first of them not yet taken up
    Charset* Current = nullptr;      // none: codes read as UTF-8 sequences and ANSI characters
  } parts_;
  // The charsets open, the one used last first, and where each stands by its encoding.
  std::list<Charset> charsets_;
  std::map<std::string, std::list<Charset>::iterator, std::less<>> openCharsets_;

  // The bytes of a run in a part's charset, and where each ends in the run.
  struct RunBytes {
    std::string Bytes;
    std::vector<size_t> Ends;
  } run_;
  // A run that goes on in the next stretch: its bytes not yet decoded, where each ends counted
  // from the start of the first, and the index of its last code among them (npos: none).
  struct CarriedRun {
    std::string Bytes;
    std::vector<size_t> Ends;
    size_t LastCode = npos;
    bool GoesOn = false;
  } carried_;

  // The scan of a stretch up to a place it finds.
  struct ScannedCut {
    size_t RunLimit = npos;  // a run goes no further than this
    // The stretch ends where the text goes on unseen, not at a safe cut or the text's end:
    // encoded words that may run on behind it stop the scan before them.
    bool OpenEnded = false;
    bool Stopped = false;  // the scan has stopped
  } scannedCut_;
};

}  // namespace sorvane::hexcodes
