// A platform layer for tests: message boxes, questions, beeps, lines for standard error and
// started programs are recorded instead of shown; keystrokes and the clipboard (its text and its
// HTML) are the real ones, unless a test lets the clipboard's owner fall silent.
#pragma once

#include <QList>
#include <QStringList>
#include <string>
#include <vector>

#include "platform.h"

namespace sorvane {

struct StartedProgram {
  QString Program;
  QStringList Arguments;
};

class RecordingPlatform : public Platform {
 public:
  void ShowMessage(const QString& text) override { Messages.append(text); }
  void PrintError(const QString& line) override { ErrorLines.append(line); }
  bool AskYesNo(const QString& text) override {
    Questions.append(text);
    return Answers.isEmpty() ? false : Answers.takeFirst();
  }
  void Beep() override { ++Beeps; }
  std::vector<std::string> Arguments() override { return CommandArguments; }
  bool StartDetached(const QString& program, const QStringList& arguments) override {
    Started.append({program, arguments});
    return true;
  }
  // A program that holds the clipboard and never answers stands behind it unless it answers.
  TextRead ClipboardText() override {
    return ClipboardAnswers ? Platform::ClipboardText() : TextRead{false, {}};
  }
  HtmlRead ClipboardHtml() override {
    return ClipboardAnswers ? Platform::ClipboardHtml() : HtmlRead{false, {}};
  }
  bool ClipboardOwnedElsewhere() override { return OwnedElsewhere; }

  QStringList Messages;
  QStringList ErrorLines;  // lines for standard error
  QStringList Questions;
  QList<bool> Answers;  // answers to the next questions; No when empty
  int Beeps = 0;
  std::vector<std::string> CommandArguments;  // bytes, as main gets them
  QList<StartedProgram> Started;
  bool ClipboardAnswers = true;  // false: every read of the clipboard gets no answer
  bool OwnedElsewhere = false;   // another program holds the clipboard
};

}  // namespace sorvane
