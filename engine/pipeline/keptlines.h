// A side channel from a pass to a later stage of the chain: the lines of the pass's result that
// are to stand as they are (preformatted text, the rows of a table), which no text in the
// result could mark without showing up in it.
#pragma once

#include <cstddef>

namespace sorvane {

class KeptLines {
 public:
  KeptLines() = default;
  KeptLines(const KeptLines&) = delete;
  KeptLines& operator=(const KeptLines&) = delete;
  virtual ~KeptLines() = default;

  // Line `line` of the result (counted from 0) is to stand as it is. Told before the line's
  // text is handed on, in the order of the lines.
  virtual void KeepLine(std::size_t line) = 0;
};

}  // namespace sorvane
