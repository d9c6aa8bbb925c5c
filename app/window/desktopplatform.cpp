// The clipboard of the running program, read with a time limit under X11.
#include "window/desktopplatform.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <QStringDecoder>

namespace sorvane {
namespace {

// The formats of a text, in the order they are asked for; the last is Latin-1, the others UTF-8.
const std::vector<std::string> TextFormats = {"UTF8_STRING", "text/plain;charset=utf-8", "STRING"};
constexpr std::size_t Latin1Format = 2;

QByteArray Bytes(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What a read of the clipboard comes to: the owner's bytes made into a read by `given`; a
// refusal is an empty read, no answer in time a read without one, and without an X display the
// platform's own read (`fallback`).
template <typename Read, typename Given, typename Fallback>
Read FromAnswer(const ClipboardReader::Answer& answer, Given given, Fallback fallback) {
  switch (answer.Result) {
    case ClipboardReader::Outcome::Given:
      return given();
    case ClipboardReader::Outcome::Refused:
      return {};
    case ClipboardReader::Outcome::NoAnswer:
      return {false, {}};
    case ClipboardReader::Outcome::NoDisplay:
      break;
  }
  return fallback();
}

}  // namespace

bool DesktopPlatform::AsksTheOwner() {
  return OnX11() && !QGuiApplication::clipboard()->ownsClipboard();
}

Platform::TextRead DesktopPlatform::ClipboardText() {
  if (!AsksTheOwner()) return Platform::ClipboardText();
  const ClipboardReader::Answer answer = reader_.Read(TextFormats, ClipboardAnswerTime);
  return FromAnswer<TextRead>(
      answer,
      [&answer]() -> TextRead {
        return {true, answer.Format == Latin1Format ? QString::fromLatin1(Bytes(answer.Bytes))
                                                    : QString::fromUtf8(Bytes(answer.Bytes))};
      },
      [this] { return Platform::ClipboardText(); });
}

Platform::HtmlRead DesktopPlatform::ClipboardHtml() {
  if (!AsksTheOwner()) return Platform::ClipboardHtml();
  const ClipboardReader::Answer answer = reader_.Read({"text/html"}, ClipboardAnswerTime);
  return FromAnswer<HtmlRead>(
      answer,
      [&answer]() -> HtmlRead {
        return {true, Bytes(HtmlAsUtf8(answer.Bytes))};
      },
      [this] { return Platform::ClipboardHtml(); });
}

bool DesktopPlatform::ClipboardOwnedElsewhere() {
  return AsksTheOwner() && reader_.Owner() != 0;
}

std::string HtmlAsUtf8(const std::string& bytes) {
  if (bytes.size() < 2) return bytes;
  const auto first = static_cast<unsigned char>(bytes[0]);
  const auto second = static_cast<unsigned char>(bytes[1]);
  const bool bigEndianMark = first == 0xFE && second == 0xFF;
  const bool littleEndianMark = first == 0xFF && second == 0xFE;
  if (!bigEndianMark && !littleEndianMark && (first == 0) == (second == 0)) return bytes;
  // Without a mark, the zero byte says which end comes first.
  const bool bigEndian = bigEndianMark || (!littleEndianMark && first == 0);
  QStringDecoder decoder(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                         QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(Bytes(bytes));
  return text.toStdString();
}

}  // namespace sorvane
