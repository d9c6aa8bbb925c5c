// Help: the help viewer started as a separate process, and the viewer itself.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace sorvane {

class Platform;

inline constexpr const char* HelpFileName = "Sorvane.hlp";
inline constexpr const char* HelpViewerFlag = "--help-viewer";

// The help file to show: "Sorvane.hlp" where the data files are found (FindDataFile), else the
// bare name (the viewer then reports it missing).
QString FindHelpFile(const std::vector<std::string>& dataDirectories);

// Starts "sorvane --help-viewer Sorvane.hlp" without waiting.
void StartHelpViewer(Platform& platform, const std::vector<std::string>& dataDirectories);

// The help file a viewer started by StartHelpViewer shows: the argument behind the flag in the
// arguments (argv as QApplication has left them), else the bare name.
QString ViewerHelpFile(int argc, char** argv);

// The help viewer's own main: shows ViewerHelpFile.
int RunHelpViewer(int argc, char** argv);

}  // namespace sorvane
