// The About box About1.
#include "about1.h"

#include "platform.h"
#include "store.h"

namespace sorvane {

About1::About1(Platform& platform, const Store& store)
    : QWidget(nullptr, Qt::Window), platform_(platform), store_(store) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("About1"));
  setWindowTitle(QStringLiteral("About Sorvane 1.0"));
}

}  // namespace sorvane
