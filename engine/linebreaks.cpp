// Line-break conversion after reading a file.
#include "linebreaks.h"

namespace sorvane {

LineBreakReport NormaliseLineBreaks(Text& text, size_t maxLength) {
  (void)text;
  (void)maxLength;
  return {};
}

}  // namespace sorvane
