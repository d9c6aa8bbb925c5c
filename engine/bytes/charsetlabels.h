// The label table of charset names: each label that browsers know and the encoding it names.
// The table itself is generated (scripts/gen-charsetlabels.py writes charsetlabels.cpp).
#pragma once

#include <span>
#include <string_view>

namespace sorvane {

struct CharsetLabel {
  std::string_view Label;     // lower case, as a label reads once trimmed and lower-cased
  std::string_view Encoding;  // the encoding's name: "windows-1252", "shift_jis", "utf-8", ...
};

// Every label, sorted by `Label` (byte order), each once.
std::span<const CharsetLabel> CharsetLabels();

}  // namespace sorvane
