// The main window as the file dialog sees it, for tests: a real store, the recording platform,
// a text for the text area, and the status labels and conversions recorded.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "filehost.h"
#include "getfile.h"
#include "program/store.h"
#include "recordingplatform.h"

namespace sorvane::testing {

struct Conversion {
  Text Input;  // WorkText when the conversion began
  std::string DocMode;
};

class FakeFileHost : public FileDialogHost {
 public:
  Store& SharedStore() override { return Settings; }
  Platform& SharedPlatform() override { return Recorder; }
  Text TextAreaText() const override { return TextArea; }
  void SetStatusLabel(const Text& caption) override { StatusLabels.push_back(caption); }
  // Like the window's conversions: closes the dialog, shows the text, says "Converted:".
  void ConvertWorkText() override {
    Conversions.push_back({Settings.WorkText, Settings.DocMode});
    if (Dialog != nullptr) Dialog->close();
    TextArea = Settings.WorkText;
    StatusLabels.emplace_back(U"Converted:");
  }
  QWidget* MainWindow() override { return Window; }
  void FileMeasured(const Text& fileName) override {
    if (OnFileMeasured) OnFileMeasured(fileName);
  }

  Text StatusLabel() const { return StatusLabels.empty() ? Text() : StatusLabels.back(); }

  Store Settings;
  RecordingPlatform Recorder;
  Text TextArea;
  std::vector<Text> StatusLabels;
  std::vector<Conversion> Conversions;
  QPointer<GetFile> Dialog;   // closed by a conversion, as the window closes it
  QWidget* Window = nullptr;  // the main window, when a test gives one
  // Runs between measuring a file and reading it, when a test sets it.
  std::function<void(const Text&)> OnFileMeasured;
};

}  // namespace sorvane::testing
