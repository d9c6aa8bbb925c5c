// Writing the batch conversion's result.
#pragma once

#include <iosfwd>
#include <string_view>

namespace sorvane {

// Writes `text` as UTF-8 with LF line breaks, encoded a piece at a time so that no copy of the
// whole result is made; false when the stream fails.
bool WriteWithLfBreaks(std::u32string_view text, std::ostream& out);

}  // namespace sorvane
