// The fonts the windows ask for by name, and what stands for them on this desktop.
#pragma once

#include <QFont>
#include <QString>

namespace sorvane {

inline const QString ProportionalFont = QStringLiteral("MS Sans Serif");
inline const QString MonospacedFont = QStringLiteral("Courier New");

// Lets the two names stand for fonts every Linux desktop has. Called once when the
// application starts, before any window is built.
void InstallFontSubstitutes();

// The proportional font in bold, for headings and the status label.
QFont BoldFont(double points);

}  // namespace sorvane
