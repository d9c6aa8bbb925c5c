// What screen readers are told where Qt alone would tell them too little or the wrong thing:
// windows that are dialogs, lines that are only decoration, a page that is a document, and menu
// captions with more than one access letter.
#pragma once

#include <QAccessible>
#include <QString>

class QAction;
class QTextBrowser;
class QWidget;

namespace sorvane {

// A top-level widget that is a dialog (QAccessible::Dialog) or a window of its own
// (QAccessible::Window), where Qt would call a plain widget a filler.
void SetAccessibleRole(QWidget* window, QAccessible::Role role);

// A line or frame that only divides the window: screen readers leave it out.
void MarkDecorative(QWidget* decoration);

// The browser's page is read as a document, with its text.
void MarkDocument(QTextBrowser* page);

// Menu items whose captions mark more than one access letter are read without the marks.
void ReadMenuCaptionsWithoutMarks();

// The caption of a menu item as it is read: every access letter's "&" gone, "&&" read as "&".
QString CaptionWithoutAccessLetters(const QString& caption);

}  // namespace sorvane
