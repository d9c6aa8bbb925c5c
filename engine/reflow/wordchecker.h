// The spelling dictionaries that the reflow asks whether a word joined across a line end is a
// word, behind a small interface so that tests can give their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

// Answers whether a word is a word of the language.
class WordChecker {
 public:
  WordChecker() = default;
  WordChecker(const WordChecker&) = delete;
  WordChecker& operator=(const WordChecker&) = delete;
  virtual ~WordChecker() = default;
  // Whether `word` (letters only) is known; false without any dictionary.
  virtual bool Knows(std::u32string_view word) = 0;
};

// The installed Hunspell dictionaries: English ("en_US") and that of the user's locale (from
// LC_ALL, LC_MESSAGES or LANG), read from the directories that DICPATH lists (separated by ":"),
// else from /usr/share/hunspell. They are loaded the first time a word is asked about, and a
// dictionary that is not there is left out: with none, no word is known.
class HunspellDictionaries final : public WordChecker {
 public:
  HunspellDictionaries();
  ~HunspellDictionaries() override;
  bool Knows(std::u32string_view word) override;
  // Whether any dictionary could be loaded (loads them if that has not happened yet).
  bool AnyLoaded();

 private:
  struct Dictionary;
  void Load();

  bool LooksUp(std::u32string_view word);

  bool tried_ = false;
  std::vector<std::unique_ptr<Dictionary>> dictionaries_;
  // The answers of late, by the word's hash: a text splits the same words again and again.
  struct Answer {
    std::uint64_t hash = 0;
    bool known = false;
  };
  std::vector<Answer> answers_;
};

// The checker a Store starts with: the installed dictionaries, loaded when first needed.
std::shared_ptr<WordChecker> SystemDictionaries();

}  // namespace sorvane
