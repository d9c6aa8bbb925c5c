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

// The windows laid out in twips were drawn for a small dialog font: at this size their captions
// fit the room their controls have, whatever font and size the desktop uses.
inline constexpr double LayoutFontSize = 8;

// The proportional font at LayoutFontSize, for the captions, boxes and buttons of those windows.
QFont LayoutFont();

// The proportional font in bold, for headings and the status label.
QFont BoldFont(double points);

}  // namespace sorvane
