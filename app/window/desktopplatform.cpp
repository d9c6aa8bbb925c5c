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

}  // namespace

bool DesktopPlatform::AsksTheOwner() {
  return OnX11() && !QGuiApplication::clipboard()->ownsClipboard();
}

Platform::TextRead DesktopPlatform::ClipboardText() {
  if (!AsksTheOwner()) return Platform::ClipboardText();
  const ClipboardReader::Answer answer = reader_.Read(TextFormats, ClipboardAnswerTime);
  switch (answer.Result) {
    case ClipboardReader::Outcome::Given:
      return {true, answer.Format == Latin1Format ? QString::fromLatin1(Bytes(answer.Bytes))
                                                  : QString::fromUtf8(Bytes(answer.Bytes))};
    case ClipboardReader::Outcome::Refused:
      return {};
    case ClipboardReader::Outcome::NoAnswer:
      return {false, {}};
    case ClipboardReader::Outcome::NoDisplay:
      break;
  }
  return Platform::ClipboardText();
}

Platform::HtmlRead DesktopPlatform::ClipboardHtml() {
  if (!AsksTheOwner()) return Platform::ClipboardHtml();
  const ClipboardReader::Answer answer = reader_.Read({"text/html"}, ClipboardAnswerTime);
  switch (answer.Result) {
    case ClipboardReader::Outcome::Given:
      return {true, Bytes(HtmlAsUtf8(answer.Bytes))};
    case ClipboardReader::Outcome::Refused:
      return {};
    case ClipboardReader::Outcome::NoAnswer:
      return {false, {}};
    case ClipboardReader::Outcome::NoDisplay:
      break;
  }
  return Platform::ClipboardHtml();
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
