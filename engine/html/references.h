// The reading of character references that the HTML scanner and the browser layout share.
#pragma once

#include <string_view>

namespace sorvane {

// The number that a reference name of "#" and decimal digits, or "#x" and hexadecimal ones,
// stands for; -1 for any other name.
long long NumberName(std::u32string_view name);

}  // namespace sorvane
