// The line reflow: removes the hard line breaks inside paragraphs and keeps those that carry
// structure.
#include "reflow.h"

namespace sorvane {

void Reflow(Text& text, const Store& store) {
  (void)text;
  (void)store;
}

}  // namespace sorvane
