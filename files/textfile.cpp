// Taking a text file in whole, up to a size limit.
#include "textfile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <string_view>

namespace sorvane {

TextFileRead ReadTextFile(const QString& path, qint64 maxBytes, const ByteDecoding& decoding,
                          const std::function<void()>& measured) {
  TextFileRead read;
  // Only a regular file is read: a directory cannot be, a pipe or a device might never end.
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return read;
  read.Size = file.size();
  if (read.Size > maxBytes) {
    read.Result = TextFileRead::Outcome::TooLong;
    return read;
  }
  if (measured) measured();
  // One byte beyond the limit, so that a file that grew since its size was taken is refused too.
  QByteArray bytes(maxBytes + 1, Qt::Uninitialized);
  const qint64 got = file.read(bytes.data(), bytes.size());
  // A failed read, or a file that lost part of what it held while it was being read, gives no
  // text that could stand for the file.
  if (got < 0 || got < read.Size || file.error() != QFileDevice::NoError) {
    read.Result = TextFileRead::Outcome::ReadFailed;
    return read;
  }
  if (got > maxBytes) {
    // The file grew after it was measured: its size now is the one to report.
    read.Size = std::max(file.size(), got);
    read.Result = TextFileRead::Outcome::TooLong;
    return read;
  }
  read.Result = TextFileRead::Outcome::Read;
  read.Size = got;
  read.Content =
      DecodeFileBytes(std::string_view(bytes.constData(), static_cast<size_t>(got)), decoding)
          .Content;
  return read;
}

QString SizeLimitMessage(const QString& opening, qint64 size, const QString& unit,
                         qint64 maxBytes) {
  return opening + QString::number(size) + unit + QStringLiteral(". Max. ") +
         QString::number(maxBytes) + QStringLiteral(" characters.");
}

}  // namespace sorvane
