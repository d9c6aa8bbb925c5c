// The help command and the help viewer.
#include "help.h"

#include <QCoreApplication>

#include "platform.h"

namespace sorvane {

void StartHelpViewer(Platform& platform, const std::vector<std::string>& dataDirectories) {
  (void)dataDirectories;
  platform.StartDetached(QCoreApplication::applicationFilePath(),
                         {QString::fromLatin1(HelpViewerFlag), QString::fromLatin1(HelpFileName)});
}

int RunHelpViewer(int argc, char** argv) {
  (void)argc;
  (void)argv;
  return 0;
}

}  // namespace sorvane
