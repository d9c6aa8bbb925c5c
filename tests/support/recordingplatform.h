// A platform layer for tests: message boxes, questions, beeps and started programs are
// recorded instead of shown; keystrokes and the clipboard (its text and its HTML) are the real
// ones.
#pragma once

#include <QList>
#include <QStringList>

#include "platform.h"

namespace sorvane {

struct StartedProgram {
  QString Program;
  QStringList Arguments;
};

class RecordingPlatform : public Platform {
 public:
  void ShowMessage(const QString& text) override { Messages.append(text); }
  bool AskYesNo(const QString& text) override {
    Questions.append(text);
    return Answers.isEmpty() ? false : Answers.takeFirst();
  }
  void Beep() override { ++Beeps; }
  QStringList Arguments() override { return CommandArguments; }
  bool StartDetached(const QString& program, const QStringList& arguments) override {
    Started.append({program, arguments});
    return true;
  }

  QStringList Messages;
  QStringList Questions;
  QList<bool> Answers;  // answers to the next questions; No when empty
  int Beeps = 0;
  QStringList CommandArguments;
  QList<StartedProgram> Started;
};

}  // namespace sorvane
