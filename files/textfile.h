// Taking a text file in whole, up to a size limit: the one way the file dialog's Open and the
// file named on the command line read a file. Each of them words its own messages.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

#include "bytes/decoding.h"
#include "text/text.h"

namespace sorvane {

struct TextFileRead {
  enum class Outcome {
    Read,        // Content holds the whole file
    CannotOpen,  // missing, not a regular file, or not to be opened for reading
    TooLong,     // more bytes than allowed
    ReadFailed,  // opened, but not read through to the end it had when it was measured
  };
  Outcome Result = Outcome::CannotOpen;
  qint64 Size = 0;  // the bytes read, or the size of a file that is too long
  Text Content;     // the bytes decoded, line breaks as they were
};

// Reads the regular file `path` (a name that keeps its bytes, nativenames.h) when it holds at most
// `maxBytes` bytes, and decodes it as `decoding` says. `measured`, when given, is called once the
// file is open and its size taken, before it is read; a file that changes in between is refused
// unless it still holds a whole text within the limit.
TextFileRead ReadTextFile(const QString& path, qint64 maxBytes, const ByteDecoding& decoding,
                          const std::function<void()>& measured = {});

// A size refused, as both readers report it: `opening` + size + `unit` + ". Max. " + maxBytes
// + " characters.", the numbers in plain decimal.
QString SizeLimitMessage(const QString& opening, qint64 size, const QString& unit, qint64 maxBytes);

}  // namespace sorvane
