// The main window as the file dialog sees it.
#pragma once

#include "program/store.h"
#include "text/text.h"

class QWidget;

namespace sorvane {

class Platform;

class FileDialogHost {
 public:
  virtual ~FileDialogHost() = default;
  virtual Store& SharedStore() = 0;
  virtual Platform& SharedPlatform() = 0;
  virtual Text TextAreaText() const = 0;                 // Text1 as it stands
  virtual void SetStatusLabel(const Text& caption) = 0;  // Label2
  // Converts WorkText in the current mode: ConvertPlainText when DocMode is "", else
  // ConvertHtmlText.
  virtual void ConvertWorkText() = 0;
  virtual QWidget* MainWindow() = 0;
  // Called by LoadTextFile once the file is open and measured and before it is read, so that a
  // test can change the file in between.
  virtual void FileMeasured(const Text& /*fileName*/) {}
};

}  // namespace sorvane
