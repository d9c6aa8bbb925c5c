// Comparing texts in tests so that a failure says where they part: the offset, line and column of
// the first character that differs, the text both share just before it, and a short excerpt of
// each side from there on, every character that does not show written as an escape.
//
//   EXPECT_PRED_FORMAT2(testing::SameText, Reflowed(text), expected);
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "text/text.h"

namespace sorvane::testing {

// How many characters of each side a failure shows, before and after the place where they part.
constexpr std::size_t ExcerptBefore = 24;
constexpr std::size_t ExcerptAfter = 32;

// `text` quoted, with a tab, a CR and an LF as \t, \r and \n, a backslash and a quote escaped,
// and every other character that does not show as \u{hex} (a byte above 0x7E of a byte string
// as \xhex), so that blanks, line breaks and stray characters can be told apart.
template <typename Char>
std::string Printable(std::basic_string_view<Char> text) {
  std::string out = "\"";
  for (const Char c : text) {
    const auto code = static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(c));
    char escape[16] = {};
    if (code == U'\t') {
      out += "\\t";
    } else if (code == U'\r') {
      out += "\\r";
    } else if (code == U'\n') {
      out += "\\n";
    } else if (code == U'\\' || code == U'"') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code >= 0x20 && code < 0x7F) {
      out += static_cast<char>(code);
    } else if constexpr (sizeof(Char) == 1) {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(code));
      out += escape;
    } else if (code <= 0xA0 || code == 0xAD || (code >= 0xD800 && code < 0xE000) ||
               code > 0x10FFFF || (code >= 0x2000 && code <= 0x200F) ||
               (code >= 0x2028 && code <= 0x202F) || code == 0xFEFF) {
      // Control characters, the no-break space, the soft hyphen, surrogates, values beyond Unicode,
      // the spaces and marks of no or unusual width: each would look like a blank, or like nothing.
      std::snprintf(escape, sizeof escape, "\\u{%X}", static_cast<unsigned>(code));
      out += escape;
    } else {
      out += EncodeUtf8(Text(1, code));
    }
  }
  return out + "\"";
}

// The line and column, both counted from 1, of the character at `at`: a CR LF, a lone CR and a
// lone LF each end a line.
template <typename Char>
std::pair<std::size_t, std::size_t> LineAndColumn(std::basic_string_view<Char> text,
                                                  std::size_t at) {
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == Char('\r') && i + 1 < text.size() && text[i + 1] == Char('\n')) continue;
    if (text[i] == Char('\r') || text[i] == Char('\n')) {
      ++line;
      lineStart = i + 1;
    }
  }
  return {line, at - lineStart + 1};
}

// A predicate formatter: success when the texts are the same, otherwise a failure that shows
// where they part.
template <typename Char>
::testing::AssertionResult SameText(const char* actualExpression, const char* expectedExpression,
                                    std::basic_string_view<Char> actual,
                                    std::basic_string_view<Char> expected) {
  const auto [actualEnd, expectedEnd] =
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  if (actualEnd == actual.end() && expectedEnd == expected.end()) {
    return ::testing::AssertionSuccess();
  }
  const auto at = static_cast<std::size_t>(actualEnd - actual.begin());
  const auto [line, column] = LineAndColumn(actual, at);
  const std::size_t from = at > ExcerptBefore ? at - ExcerptBefore : 0;
  auto side = [at](std::basic_string_view<Char> text) {
    std::string shown = Printable(text.substr(at, ExcerptAfter));
    if (text.size() - at > ExcerptAfter) shown += "...";
    if (at == text.size()) shown += " (the end)";
    return shown + " of " + std::to_string(text.size()) +
           (sizeof(Char) == 1 ? " bytes" : " characters");
  };
  const std::size_t width =
      std::max(std::strlen(actualExpression), std::strlen(expectedExpression));
  auto label = [width](const char* expression) {
    return "  " + std::string(expression) + ":" + std::string(width - std::strlen(expression), ' ');
  };
  return ::testing::AssertionFailure()
         << actualExpression << " and " << expectedExpression << " part at offset " << at
         << " (line " << line << ", column " << column << "), after " << (from > 0 ? "..." : "")
         << Printable(actual.substr(from, at - from)) << "\n"
         << label(actualExpression) << " " << side(actual) << "\n"
         << label(expectedExpression) << " " << side(expected);
}

inline ::testing::AssertionResult SameText(const char* actualExpression,
                                           const char* expectedExpression,
                                           std::u32string_view actual,
                                           std::u32string_view expected) {
  return SameText<char32_t>(actualExpression, expectedExpression, actual, expected);
}

inline ::testing::AssertionResult SameText(const char* actualExpression,
                                           const char* expectedExpression, std::string_view actual,
                                           std::string_view expected) {
  return SameText<char>(actualExpression, expectedExpression, actual, expected);
}

}  // namespace sorvane::testing
