// The help command starts the program again as its own help viewer, on the help file found
// where the data files are looked for; the viewer is a process of its own, so the main window
// never waits for it.
#include "help.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "helpviewer.h"
#include "platform.h"
#include "program/datafiles.h"

namespace sorvane {

QString FindHelpFile(const std::vector<std::string>& dataDirectories) {
  const std::optional<std::string> found = FindDataFile(HelpFileName, dataDirectories);
  if (!found.has_value()) return QString::fromLatin1(HelpFileName);
  return QFileInfo(QFile::decodeName(found->c_str())).absoluteFilePath();
}

void StartHelpViewer(Platform& platform, const std::vector<std::string>& dataDirectories) {
  // The Help command has no failure of its own: a viewer that cannot start is not reported.
  (void)platform.StartDetached(
      QCoreApplication::applicationFilePath(),
      {QString::fromLatin1(HelpViewerFlag), FindHelpFile(dataDirectories)});
}

QString ViewerHelpFile(int argc, char** argv) {
  return argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString::fromLatin1(HelpFileName);
}

int RunHelpViewer(int argc, char** argv) {
  QApplication application(argc, argv);
  HelpViewer viewer(ViewerHelpFile(argc, argv));
  viewer.show();
  viewer.raise();
  viewer.activateWindow();
  return QApplication::exec();
}

}  // namespace sorvane
