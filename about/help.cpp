// The help command starts the program again as its own help viewer, on the help file found
// where the data files are looked for; the viewer is a process of its own, so the main window
// never waits for it.
#include "help.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "helpviewer.h"
#include "platform.h"

namespace sorvane {

QString FindHelpFile(const std::vector<std::string>& dataDirectories) {
  const QString name = QString::fromLatin1(HelpFileName);
  QStringList directories{QDir::currentPath()};
  for (const std::string& directory : dataDirectories) {
    directories.append(QString::fromStdString(directory));
  }
  for (const QString& directory : directories) {
    const QFileInfo candidate(QDir(directory), name);
    if (candidate.isFile()) return candidate.absoluteFilePath();
  }
  return name;
}

void StartHelpViewer(Platform& platform, const std::vector<std::string>& dataDirectories) {
  // The Help command has no failure of its own: a viewer that cannot start is not reported.
  (void)platform.StartDetached(
      QCoreApplication::applicationFilePath(),
      {QString::fromLatin1(HelpViewerFlag), FindHelpFile(dataDirectories)});
}

int RunHelpViewer(int argc, char** argv) {
  QApplication application(argc, argv);
  const QString helpFile =
      argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString::fromLatin1(HelpFileName);
  HelpViewer viewer(helpFile);
  viewer.show();
  viewer.raise();
  viewer.activateWindow();
  return QApplication::exec();
}

}  // namespace sorvane
