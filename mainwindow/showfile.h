// The main window ShowFile: the text area, the strip of labels and controls above it, and the
// menus.
#pragma once

#include <QMainWindow>

#include "store.h"

namespace sorvane {

class Platform;

class ShowFile : public QMainWindow {
  Q_OBJECT

 public:
  ShowFile(Store& store, Platform& platform);

 private:
  Store& store_;
  Platform& platform_;
};

}  // namespace sorvane
