// Hex code decoding: an "=" followed by two hexadecimal digits stands for the character with
// that code; an "=" at the end of a line is a soft line break.
#include "hexcodes.h"

namespace sorvane {

void DecodeHexCodesTxt(Text& text, const Text& prestring) {
  (void)text;
  (void)prestring;
}

void DecodeHexCodesHtml(Text& text) { (void)text; }

}  // namespace sorvane
