// The case-file loader.
#include "casefile.h"

#include <cctype>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace sorvane::testing {
namespace {

// Turns a case file into Case records and registers each as a GoogleTest test. RegisterCases reads
// the file through ReadCaseFile and ReadCases, which gathers the raw lines of each section and
// joins them only when the case ends, since the Breaks setting decides what goes between them.
// Unmark decodes the markers on the way in, and Mark writes both texts with markers again for the
// comparison. StoreFor carries a case's settings into a store.
Text JoinLines(const std::vector<std::string>& lines, const Text& breakText) {
  size_t count = lines.size();
  while (count > 0 && lines[count - 1].empty()) --count;
  Text text;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) text += breakText;
    text += Unmark(lines[i]);
  }
  return text;
}

// The title's letters and digits in camel case; the signs a title quotes as its subject are
// spelt out: "an \"=\" at the end" gives "AnEqualsAtTheEnd".
std::string TestName(const std::string& title) {
  static const std::map<char, std::string> signs = {
      {'=', "Equals"}, {'<', "LessThan"}, {'>', "GreaterThan"}, {'&', "Ampersand"}};
  std::string name;
  bool upper = true;
  for (char c : title) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name.push_back(upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
      upper = false;
    } else {
      // A listed sign adds its word and other characters add nothing, but both make the next
      // letter a capital: "a=b" gives "AEqualsB".
      if (const auto sign = signs.find(c); sign != signs.end()) name += sign->second;
      upper = true;
    }
  }
  return name;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    // Stepping past the inserted text keeps it from being searched again. `from` must not be
    // empty, or the loop would never end.
    pos += to.size();
  }
}

}  // namespace

Text Case::Setting(const std::string& name, const Text& fallback) const {
  const auto it = Settings.find(name);
  return it == Settings.end() ? fallback : it->second;
}

Text Unmark(const std::string& utf8) {
  std::string s = utf8;
  // No replacement yields another marker, so the order of these calls does not matter.
  ReplaceAll(s, "→", "\t");
  ReplaceAll(s, "␣", " ");
  ReplaceAll(s, "⏎", "\r\n");
  ReplaceAll(s, "␍", "\r");
  ReplaceAll(s, "␊", "\n");
  return FromUtf8(s);
}

std::string Mark(const Text& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t ch = text[i];
    // The pair is tested before a lone CR, and the extra step skips its LF. The real newline after
    // the marker breaks the message where the text breaks.
    if (ch == Cr && i + 1 < text.size() && text[i + 1] == Lf) {
      out += "⏎\n";
      ++i;
    } else if (ch == Cr) {
      out += "␍";
    } else if (ch == Lf) {
      out += "␊";
    } else if (ch == Tab) {
      out += "→";
    } else if (ch == Blank && (i + 1 == text.size() || text[i + 1] == Cr || text[i + 1] == Lf)) {
      // Only a blank that ends a line or the text is marked: "a b " gives "a b␣".
      out += "␣";
    } else {
      out += EncodeUtf8(Text(1, ch));
    }
  }
  return out;
}

std::vector<Case> ReadCaseFile(const std::string& fileName) {
  const std::string path = std::string(SORVANE_FIXTURES_DIR) + "/" + fileName;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read case file " + path);
  std::vector<Case> cases = ReadCases(in, fileName);
  for (Case& c : cases) c.Path = path;
  return cases;
}

std::vector<Case> ReadCases(std::istream& in, const std::string& fileName) {
  std::vector<Case> cases;
  std::map<std::string, int> lineOfName;
  std::string line;
  int lineNumber = 0;
  enum class Section { None, Input, Expected } section = Section::None;
  std::vector<std::string> input;
  std::vector<std::string> expected;
  auto finish = [&]() {
    if (cases.empty()) return;
    Case& c = cases.back();
    const Text breakText = c.Setting("Breaks") == U"LF"     ? Text(U"\n")
                           : c.Setting("Breaks") == U"none" ? Text()
                                                            : CrLf();
    c.Input = JoinLines(input, breakText);
    c.Expected = JoinLines(expected, breakText);
    input.clear();
    expected.clear();
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("###", 0) == 0) {
      finish();
      Case c;
      c.File = fileName;
      c.Path = fileName;
      c.Line = lineNumber;
      c.Title = line.substr(line.find_first_not_of("# ") == std::string::npos
                                ? line.size()
                                : line.find_first_not_of("# "));
      c.Name = TestName(c.Title);
      const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
      if (c.Name.empty()) throw std::runtime_error(where + "the case has no name");
      const auto [earlier, isNew] = lineOfName.emplace(c.Name, lineNumber);
      if (!isNew) {
        throw std::runtime_error(where + "the case name " + c.Name + " is already that of line " +
                                 std::to_string(earlier->second));
      }
      cases.push_back(c);
      section = Section::Input;
      continue;
    }
    if (section == Section::None) continue;
    if (section == Section::Input && input.empty() && line.rfind("@ ", 0) == 0 &&
        cases.back().Settings.empty()) {
      std::istringstream words(line.substr(2));
      std::string word;
      while (words >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) continue;
        cases.back().Settings[word.substr(0, eq)] = Unmark(word.substr(eq + 1));
      }
      continue;
    }
    if (section == Section::Input && line == ".") {
      section = Section::Expected;
      continue;
    }
    (section == Section::Input ? input : expected).push_back(line);
  }
  finish();
  return cases;
}

std::string CaseBytes(const Text& text) {
  const std::string utf8 = EncodeUtf8(text);
  std::string bytes;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8.compare(i, 2, "\\x") == 0 && i + 4 <= utf8.size()) {
      bytes.push_back(static_cast<char>(std::stoi(utf8.substr(i + 2, 2), nullptr, 16)));
      i += 3;
    } else {
      bytes.push_back(utf8[i]);
    }
  }
  return bytes;
}

Store StoreFor(const Case& testCase) {
  Store store;
  auto setting = [&](const char* name, std::string& target) {
    if (testCase.Has(name)) target = EncodeUtf8(testCase.Setting(name));
  };
  setting("DocMode", store.DocMode);
  setting("CapMode", store.CapMode);
  setting("NumberMode", store.NumberMode);
  setting("PrestringMode", store.PrestringMode);
  setting("ShortLineOption", store.ShortLineOption);
  setting("IndentOption", store.IndentOption);
  setting("HexOption", store.HexOption);
  setting("ShowTagsOption", store.ShowTagsOption);
  setting("PdfOption", store.PdfOption);
  store.Prestring = testCase.Setting("Prestring", U">");
  return store;
}

void PrintTo(const Case& testCase, std::ostream* out) {
  *out << testCase.File << ":" << testCase.Line << ": " << testCase.Title;
}

}  // namespace sorvane::testing
