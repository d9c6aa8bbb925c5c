// The About box.
#pragma once

#include <QWidget>

namespace sorvane {

class Platform;
struct Store;

class About1 : public QWidget {
  Q_OBJECT

 public:
  // Non-modal; destroyed when closed (the window deletes itself).
  About1(Platform& platform, const Store& store);

 private:
  Platform& platform_;
  const Store& store_;
};

}  // namespace sorvane
