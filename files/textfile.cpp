// Taking a text file in whole, up to a size limit.
#include "textfile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QByteArray>
#include <algorithm>
#include <string_view>

#include "filesystem.h"
#include "nativenames.h"

namespace sorvane {

TextFileRead ReadTextFile(const QString& path, qint64 maxBytes, const ByteDecoding& decoding,
                          const std::function<void()>& measured) {
  TextFileRead read;
  // Only a regular file is read: a directory cannot be, a pipe or a device might never end. The
  // kind is looked at before opening, since opening some devices already does something, and
  // again on what was opened.
  const QByteArray native = NativeFileName(path);
  struct stat status {};
  if (::stat(native.constData(), &status) != 0 || !S_ISREG(status.st_mode)) return read;
  const FileDescriptor file(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return read;
  }
  read.Size = status.st_size;
  if (read.Size > maxBytes) {
    read.Result = TextFileRead::Outcome::TooLong;
    return read;
  }
  if (measured) measured();
  // One byte beyond the limit, so that a file that grew since its size was taken is refused too.
  QByteArray bytes(maxBytes + 1, Qt::Uninitialized);
  const qint64 got = ReadUpTo(file.Get(), bytes.data(), bytes.size());
  // A failed read (an I/O error, a file such as /proc/self/mem that refuses to be read), or a
  // file that lost part of what it held while it was being read, gives no text that could stand
  // for the file.
  if (got < 0 || got < read.Size) {
    read.Result = TextFileRead::Outcome::ReadFailed;
    return read;
  }
  if (got > maxBytes) {
    // The file grew after it was measured: its size now is the one to report.
    read.Size = ::fstat(file.Get(), &status) == 0 ? std::max<qint64>(status.st_size, got) : got;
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
