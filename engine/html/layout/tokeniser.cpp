// The browser layout's tokeniser: it reads the page a character at a time where it must (tags,
// references, comments, the end of a script) and in runs where it can (text), and hands each
// start tag, end tag and run of text to the layout.
#include "html/layout/layout.h"

#include <algorithm>
#include <string>

#include "html/references.h"
#include "text/ascii.h"

namespace sorvane {

using namespace browser;

void BrowserLayoutPass::Layout::Put(View piece) {
  size_t at = 0;
  while (at < piece.size()) {
    switch (state_) {
      case State::Data:
        at = TakeData(piece, at);
        break;
      case State::Reference:
        at = TakeReference(piece, at);
        break;
      case State::TagOpen: {
        const char32_t ch = piece[at];
        if (IsAsciiLetter(ch)) {
          state_ = State::InTag;
          endTag_ = false;
        } else if (ch == U'/') {
          state_ = State::EndTagOpen;
          ++at;
        } else if (ch == U'!') {
          state_ = State::Bang;
          ++at;
        } else if (ch == U'?') {
          state_ = State::Bogus;
          ++at;
        } else {
          TagOpenAsText();
        }
        break;
      }
      case State::EndTagOpen:
        if (IsAsciiLetter(piece[at])) {
          state_ = State::InTag;
          endTag_ = true;
        } else {
          TagOpenAsText();
        }
        break;
      case State::InTag:
        at = TakeTag(piece, at);
        break;
      case State::Bang:
        state_ = piece[at] == U'-' ? State::BangDash : State::Bogus;
        if (piece[at] == U'-') ++at;
        break;
      case State::BangDash:
        if (piece[at] == U'-') {
          state_ = State::Comment;
          dashes_ = 0;
          ++at;
        } else {
          state_ = State::Bogus;
        }
        break;
      case State::Comment:
        at = TakeComment(piece, at);
        break;
      case State::Bogus: {
        const size_t close = FindCharacter(piece, U'>', at);
        if (close == npos) return;
        state_ = State::Data;
        at = close + 1;
        break;
      }
      case State::Raw:
        at = TakeRaw(piece, at);
        break;
      case State::RawEnd:
        at = TakeRawEnd(piece, at);
        break;
    }
  }
}

// Text up to the next "<" or "&".
size_t BrowserLayoutPass::Layout::TakeData(View piece, size_t at) {
  const size_t end = TakeText(piece, at);
  if (end == piece.size()) return end;
  if (piece[end] == U'<') {
    state_ = State::TagOpen;
  } else {
    BeginReference(State::Data);
  }
  return end + 1;
}

// Hands on the text up to the next "<" or "&" and gives where that is (or the piece's end).
inline size_t BrowserLayoutPass::Layout::TakeText(View piece, size_t at) {
  size_t end = at;
  while (end < piece.size() && piece[end] != U'<' && piece[end] != U'&') ++end;
  if (end > at) TextOut(piece.substr(at, end - at));
  return end;
}

// An "&" begins a reference; after it the tokeniser goes back to `after`.
void BrowserLayoutPass::Layout::BeginReference(State after) {
  state_ = State::Reference;
  afterReference_ = after;
  reference_ = U"&";
}

// A reference: "&", a name of letters, digits and "#", and ";". Anything else ends it as text.
size_t BrowserLayoutPass::Layout::TakeReference(View piece, size_t at) {
  for (; at < piece.size(); ++at) {
    const char32_t ch = piece[at];
    if (ch == U';') {
      EndReference();
      return at + 1;
    }
    const bool nameChar =
        IsAsciiLetter(ch) || IsAsciiDigit(ch) || (ch == U'#' && reference_.size() == 1);
    if (!nameChar || reference_.size() > MaxReferenceLength) {
      ReferenceAsText();
      return at;
    }
    reference_ += ch;
  }
  return at;
}

// A "<" or "</" that begins no tag is text.
void BrowserLayoutPass::Layout::TagOpenAsText() {
  const View text = state_ == State::EndTagOpen ? View(U"</") : View(U"<");
  state_ = State::Data;
  TextOut(text);
}

// A reference that does not end as one stays as it is written.
void BrowserLayoutPass::Layout::ReferenceAsText() {
  state_ = afterReference_;
  const Text text = std::move(reference_);
  reference_.clear();
  TextOut(text);
}

void BrowserLayoutPass::Layout::EndReference() {
  state_ = afterReference_;
  Text out;
  if (!DecodeReference(View(reference_).substr(1), out)) {
    out = reference_;
    out += U';';
  }
  reference_.clear();
  TextOut(out);
}

// The character (or text) a reference's name stands for: a number, or a name of the table. An
// unknown name is a readable marker with format tags shown, else left as it is written.
bool BrowserLayoutPass::Layout::DecodeReference(View name, Text& out) const {
  if (name.empty()) return false;
  if (name[0] == U'#') {
    const long long code = NumberName(name);
    if (!IsScalarValue(code)) return false;
    out = Text(1, CharacterWithCode(code));
    return true;
  }
  if (const Text* value = FindCharacterName(names_, name)) {
    out = *value;
    return true;
  }
  if (!showTags_) return false;
  out = U"{SIGN: ";
  out += name;
  out += U"}";
  return true;
}

// `text` with its references replaced, as an attribute's value is read.
Text BrowserLayoutPass::Layout::Decoded(View text) const {
  Text out;
  size_t at = 0;
  for (size_t amp = FindCharacter(text, U'&', 0); amp != npos;
       amp = FindCharacter(text, U'&', at)) {
    out += text.substr(at, amp - at);
    size_t end = amp + 1;
    while (end < text.size() && end - amp <= MaxReferenceLength &&
           (IsAsciiLetter(text[end]) || IsAsciiDigit(text[end]) ||
            (text[end] == U'#' && end == amp + 1)))
      ++end;
    Text replaced;
    if (end < text.size() && text[end] == U';' &&
        DecodeReference(text.substr(amp + 1, end - amp - 1), replaced)) {
      out += replaced;
      at = end + 1;
    } else {
      out += U'&';
      at = amp + 1;
    }
  }
  out += text.substr(at);
  return out;
}

namespace {

// The length of the front of `text` that holds `count` characters, its CRs not counted: a text
// with CR LF breaks and its twin with LF breaks keep the same characters.
size_t FrontLength(View text, size_t count) {
  size_t at = 0;
  for (size_t counted = 0; at < text.size() && counted < count; ++at) {
    if (text[at] != Cr) ++counted;
  }
  return at;
}

size_t CountWithoutCrs(View text) {
  return text.size() - static_cast<size_t>(std::count(text.begin(), text.end(), Cr));
}

}  // namespace

Text BrowserLayoutPass::Layout::Attribute(View tag, std::string_view name) const {
  const auto raw = RawAttribute(tag, name);
  if (!raw) return Text();
  return Decoded(raw->substr(0, FrontLength(*raw, TextLimit)));
}

// A tag's text up to its ">"; a ">" inside a quoted value does not end it.
size_t BrowserLayoutPass::Layout::TakeTag(View piece, size_t at) {
  const size_t from = at;
  while (at < piece.size()) {
    const char32_t ch = piece[at];
    if (quote_ != 0) {
      if (ch == quote_) quote_ = 0;
    } else if (ch == U'>') {
      break;
    } else if (afterEquals_ && (ch == U'"' || ch == U'\'')) {
      quote_ = ch;
      afterEquals_ = false;
    } else if (ch == U'=') {
      afterEquals_ = true;
    } else if (!IsAsciiWhiteSpace(ch)) {
      afterEquals_ = false;
    }
    ++at;
  }
  const size_t room = tag_.size() < TagLimit ? TagLimit - tag_.size() : 0;
  if (at - from > room) tagCut_ = true;
  tag_.append(piece.substr(from, std::min(at - from, room)));
  if (at == piece.size()) return at;
  TagDone();
  return at + 1;
}

// A comment ends at the first "-->" after its "<!--".
size_t BrowserLayoutPass::Layout::TakeComment(View piece, size_t at) {
  while (at < piece.size()) {
    const char32_t ch = piece[at++];
    if (ch == U'>' && dashes_ >= 2) {
      state_ = State::Data;
      return at;
    }
    dashes_ = ch == U'-' ? dashes_ + 1 : 0;
  }
  return at;
}

size_t BrowserLayoutPass::Layout::TakeRaw(View piece, size_t at) {
  if (rawKind_ != RawKind::Dropped) {
    at = TakeText(piece, at);
    if (at == piece.size()) return at;
    if (piece[at] == U'&') {
      BeginReference(State::Raw);
      return at + 1;
    }
  } else {
    at = FindCharacter(piece, U'<', at);
    if (at == npos) return piece.size();
  }
  state_ = State::RawEnd;
  rawEnd_ = U"<";
  return at + 1;
}

// After a "<" in raw text: "/", the element's name in any case, and white space, "/" or ">"
// end it; anything else is more of the raw text.
size_t BrowserLayoutPass::Layout::TakeRawEnd(View piece, size_t at) {
  while (at < piece.size()) {
    const char32_t ch = piece[at];
    const size_t got = rawEnd_.size();  // "<", then "/", then the name's letters
    bool fits = false;
    if (got == 1) {
      fits = ch == U'/';
    } else if (got - 2 < rawName_.size()) {
      fits = ch < 128 && AsciiLower(ch) == static_cast<char32_t>(rawName_[got - 2]);
    } else if (IsAsciiWhiteSpace(ch) || ch == U'/' || ch == U'>') {
      // the end tag: read on as a tag
      tag_.assign(rawEnd_.begin() + 2, rawEnd_.end());
      rawEnd_.clear();
      state_ = State::InTag;
      endTag_ = true;
      quote_ = 0;
      afterEquals_ = false;
      return at;
    }
    if (!fits) {
      RawEndAsText();
      return at;
    }
    rawEnd_ += ch;
    ++at;
  }
  return at;
}

// What may have begun the raw text's end tag is more of the raw text.
void BrowserLayoutPass::Layout::RawEndAsText() {
  state_ = State::Raw;
  if (rawKind_ != RawKind::Dropped) TextOut(rawEnd_);
  rawEnd_.clear();
}

void BrowserLayoutPass::Layout::TextOut(View text) {
  if (text.empty()) return;
  if (state_ == State::Raw || afterReference_ == State::Raw) {
    if (state_ == State::Raw || state_ == State::Reference) {
      if (rawKind_ == RawKind::Title) {
        const View taken = text.substr(0, FrontLength(text, TextLimit - titleKept_));
        title_ += taken;
        titleKept_ += CountWithoutCrs(taken);
      } else if (rawKind_ == RawKind::Textarea) {
        Text_(text);
      }
      return;
    }
  }
  Text_(text);
}

void BrowserLayoutPass::Layout::TagDone() {
  state_ = State::Data;
  quote_ = 0;
  afterEquals_ = false;
  tagCut_ = false;
  // (the tag's text keeps its room for the next tag)
  TagNameBuffer buffer;
  const Element element = ElementNamed(TagName(tag_, buffer));
  if (endTag_) {
    if (element == Element::Title && rawKind_ == RawKind::Title) {
      rawKind_ = RawKind::Dropped;
      Title(title_);
      title_.clear();
      titleKept_ = 0;
    } else {
      rawKind_ = RawKind::Dropped;
      EndTag(element);
    }
  } else {
    if (HoldsRawText(element)) StartRaw(element);
    StartTag(element, tag_);
  }
  tag_.clear();
}

// A script, style, template, title or textarea: its text is raw up to its end tag.
void BrowserLayoutPass::Layout::StartRaw(Element element) {
  state_ = State::Raw;
  rawName_ = element == Element::Style      ? "style"
             : element == Element::Script   ? "script"
             : element == Element::Template ? "template"
             : element == Element::Title    ? "title"
                                            : "textarea";
  rawKind_ = element == Element::Title      ? RawKind::Title
             : element == Element::Textarea ? RawKind::Textarea
                                            : RawKind::Dropped;
  if (element == Element::Title) {
    title_.clear();
    titleKept_ = 0;
  }
}

}  // namespace sorvane
