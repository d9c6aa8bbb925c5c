// The installed spelling dictionaries, read through Hunspell.
#include "reflow/wordchecker.h"

#include <hunspell.hxx>

#include <sys/stat.h>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text.h"

namespace sorvane {
namespace {

// The directories dictionaries are read from.
std::vector<std::string> DictionaryDirectories() {
  const char* listed = std::getenv("DICPATH");
  // Without DICPATH the one default directory is read; a DICPATH that is set but empty gives no
  // directory at all, and so no dictionary.
  if (listed == nullptr) return {"/usr/share/hunspell"};
  std::vector<std::string> directories;
  std::string_view rest(listed);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view directory = rest.substr(0, colon);
    // Empty entries are skipped: "/a::/b" gives "/a" and "/b".
    if (!directory.empty()) directories.emplace_back(directory);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return directories;
}

// The language of the user's locale as a dictionary is named ("de_DE" of "de_DE.UTF-8"), or "".
std::string LocaleLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is set and not empty decides alone: with LC_ALL "C" the answer is
    // "", whatever LANG says.
    if (value == nullptr || *value == '\0') continue;
    std::string name(value);
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return "";
    return name;
  }
  return "";
}

bool IsFile(const std::string& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a regular file counts, while a directory of that
  // name does not.
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

struct HunspellDictionaries::Dictionary {
  Dictionary(const std::string& aff, const std::string& dic) : spelling(aff.c_str(), dic.c_str()) {
    utf8 = spelling.get_dict_encoding() == "UTF-8";
  }
  Hunspell spelling;
  bool utf8 = true;  // else ISO-8859-1, the encoding of the older dictionaries
};

// Both are defined here, where Dictionary is complete: destroying the unique_ptrs needs the whole
// type, which the header only declares.
HunspellDictionaries::HunspellDictionaries() = default;
HunspellDictionaries::~HunspellDictionaries() = default;

void HunspellDictionaries::Load() {
  // Set before the search, so that a search that finds nothing is not repeated for each word.
  tried_ = true;
  std::vector<std::string> languages{"en_US"};
  const std::string local = LocaleLanguage();
  if (!local.empty() && local != "en_US") languages.push_back(local);
  const std::vector<std::string> directories = DictionaryDirectories();
  for (const std::string& language : languages) {
    for (const std::string& directory : directories) {
      std::string base = directory;
      base += '/';
      base += language;
      // A dictionary needs both files. The first directory that has the pair serves the language,
      // and the later ones are not looked at.
      if (!IsFile(base + ".aff") || !IsFile(base + ".dic")) continue;
      dictionaries_.push_back(std::make_unique<Dictionary>(base + ".aff", base + ".dic"));
      break;
    }
  }
}

bool HunspellDictionaries::AnyLoaded() {
  if (!tried_) Load();
  return !dictionaries_.empty();
}

bool HunspellDictionaries::Knows(std::u32string_view word) {
  if (!AnyLoaded() || word.empty()) return false;
  constexpr std::size_t Answers = 4096;
  if (answers_.empty()) answers_.resize(Answers);
  // The lowest bit is set so that no word hashes to 0, the mark of an answer not filled in yet.
  const std::uint64_t hash = std::hash<std::u32string_view>()(word) | 1;
  Answer& answer = answers_[hash % Answers];
  // A word whose slot holds another hash takes the slot over, so the table keeps its size however
  // many words are asked about.
  if (answer.hash != hash) answer = Answer{hash, LooksUp(word)};
  return answer.known;
}

bool HunspellDictionaries::LooksUp(std::u32string_view word) {
  const std::string utf8 = EncodeUtf8(Text(word));
  for (const std::unique_ptr<Dictionary>& dictionary : dictionaries_) {
    if (dictionary->utf8) {
      if (dictionary->spelling.spell(utf8)) return true;
      continue;
    }
    // A word that cannot be written one byte to a character is no question for this dictionary;
    // the next one may still know it. In ISO-8859-1 the byte equals the character's code, so the
    // cast below converts.
    if (!FitsInBytes(word)) continue;
    std::string latin1;
    for (const char32_t ch : word) latin1.push_back(static_cast<char>(ch));
    if (dictionary->spelling.spell(latin1)) return true;
  }
  return false;
}

std::shared_ptr<WordChecker> SystemDictionaries() {
  return std::make_shared<HunspellDictionaries>();
}

}  // namespace sorvane
