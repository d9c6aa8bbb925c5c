// Line-break conversion after reading a file. A file whose lines end in CR LF is taken as it
// is; a file that breaks its lines with LF or with CR alone gets CR LF breaks.
#include "linebreaks.h"

namespace sorvane {
namespace {

// Reduces every run of two or more CRs that an LF follows to one CR (CR CR LF becomes CR LF).
// A run with no LF behind it is a row of empty lines in a CR-only file and stays.
bool ReduceCrRunsBeforeLf(Text& text) {
  // Every such run ends in CR CR LF.
  if (text.find(U"\r\r\n") == Text::npos) return false;
  Text out;
  out.reserve(text.size());
  bool reduced = false;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != Cr) {
      out.push_back(text[i++]);
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] == Cr) ++end;
    const size_t run = end - i;
    if (run >= 2 && end < text.size() && text[end] == Lf) {
      out.push_back(Cr);
      reduced = true;
    } else {
      out.append(run, Cr);
    }
    i = end;
  }
  if (reduced) text.swap(out);
  return reduced;
}

// Every occurrence of `newline` that is not already part of a CR LF becomes CR LF.
void ReplaceNewlines(Text& text, char32_t newline) {
  const auto isBare = [&text, newline](size_t i) {
    if (text[i] != newline) return false;
    return newline == Lf ? i == 0 || text[i - 1] != Cr : i + 1 == text.size() || text[i + 1] != Lf;
  };
  size_t bare = 0;
  for (size_t i = 0; i < text.size(); ++i) bare += isBare(i) ? 1u : 0u;
  Text out(text.size() + bare, U'\0');
  char32_t* next = out.data();
  for (size_t i = 0; i < text.size(); ++i) {
    if (isBare(i)) {
      *next++ = Cr;
      *next++ = Lf;
    } else {
      *next++ = text[i];
    }
  }
  text.swap(out);
}

Text NonPcFormatIntro(const std::string& docMode) {
  return U"This is a non-PC format " + Text(docMode.empty() ? U".TXT" : U".HTM") + U" file." +
         CrLf() + U"Sorvane will handle it anyway!" + CrLf();
}

}  // namespace

LineBreakReport NormaliseLineBreaks(Text& text, size_t maxLength) {
  LineBreakReport report;
  report.MultipleCr = ReduceCrRunsBeforeLf(text);

  // A CR LF anywhere but in the last two places of the text makes it a PC file.
  const size_t firstCrLf = text.find(CrLf());
  if (firstCrLf != Text::npos && firstCrLf + 2 < text.size()) return report;

  const char32_t newline = text.find(Lf) != Text::npos ? Lf : text.find(Cr) != Text::npos ? Cr : 0;
  if (newline == 0) return report;
  // A text whose only break is a final CR LF has nothing to convert and nothing to report.
  if (newline == Lf && firstCrLf != Text::npos && text.find(Lf) == firstCrLf + 1 &&
      text.find(Lf, firstCrLf + 2) == Text::npos) {
    return report;
  }
  report.NewlineCode = static_cast<int>(newline);
  ReplaceNewlines(text, newline);
  report.TooLong = text.size() > maxLength;
  return report;
}

std::vector<Text> LineBreakNotices(const LineBreakReport& report, const std::string& docMode) {
  std::vector<Text> notices;
  if (report.MultipleCr) {
    notices.push_back(NonPcFormatIntro(docMode) + U"NewLine included multiple ASCII 13");
  }
  if (report.NewlineCode != 0) {
    notices.push_back(NonPcFormatIntro(docMode) + U"NewLine was ASCII " +
                      DecimalText(report.NewlineCode));
  }
  return notices;
}

}  // namespace sorvane
