// What the window tests share: a main window on its own store and a recording platform, the
// in-process clipboard, and key presses sent the way a user's keyboard sends them.
#pragma once

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "program/store.h"
#include "recordingplatform.h"
#include "showfile.h"

namespace sorvane::testing {

struct WindowUnderTest {
  Store store;
  RecordingPlatform platform;
  std::unique_ptr<ShowFile> window = std::make_unique<ShowFile>(store, platform);

  ShowFile& operator*() { return *window; }
  ShowFile* operator->() { return window.get(); }

  // Shown and active, so that shortcuts fire.
  bool Show() {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
  }

  // The text area given `text` as by a user's edit, and the pause after it over: true once the
  // clipboard mirrors it.
  bool SetEdited(const QString& text) {
    Text1()->setPlainText(text);
    return QTest::qWaitFor([&] { return QApplication::clipboard()->text() == text; });
  }

  // A control of the window's client area, by name.
  template <typename Control = QWidget>
  Control* Find(const char* name) {
    return window->centralWidget()->findChild<Control*>(QString::fromLatin1(name));
  }
  QPlainTextEdit* Text1() { return Find<QPlainTextEdit>("Text1"); }
  QLineEdit* Text2() { return Find<QLineEdit>("Text2"); }
  QLabel* Label1() { return Find<QLabel>("Label1"); }
  QLabel* Label2() { return Find<QLabel>("Label2"); }
  QLabel* Label3() { return Find<QLabel>("Label3"); }
  QLabel* Label5() { return Find<QLabel>("Label5"); }
  QPushButton* Command3() { return Find<QPushButton>("Command3"); }
  QCheckBox* Check1() { return Find<QCheckBox>("Check1"); }
  QFrame* Line1() { return Find<QFrame>("Line1"); }

  // A menu item or the item that opens a submenu, by name.
  QAction* Item(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
  // A submenu, by name.
  QMenu* Menu(const char* name) { return window->findChild<QMenu*>(QString::fromLatin1(name)); }
};

// The shown top-level window of that name, such as the file dialog "GetFile" or the About box
// "About1".
inline QWidget* OpenWindow(const char* name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QLatin1String(name) && window->isVisible()) return window;
  }
  return nullptr;
}

// The controls of `window` that a user reads or reaches: labels, buttons, boxes, lists and text
// areas; not those of the windows it owns, nor the inner parts Qt adds.
inline QList<QWidget*> Controls(QWidget* window) {
  QList<QWidget*> controls;
  for (QWidget* child : window->findChildren<QWidget*>()) {
    const bool control = qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child) ||
                         qobject_cast<QLineEdit*>(child) ||
                         qobject_cast<QAbstractScrollArea*>(child) ||
                         qobject_cast<QComboBox*>(child);
    if (control && child->window() == window && !child->objectName().isEmpty() &&
        !child->objectName().startsWith(QLatin1String("qt_"))) {
      controls.append(child);
    }
  }
  return controls;
}

inline QString Clipboard() {
  return QApplication::clipboard()->text();
}
inline void SetClipboard(const QString& text) {
  QApplication::clipboard()->setText(text);
}
// The clipboard as a browser leaves it: the HTML of what was copied ("text/html", as its bytes)
// and, unless `text` is null, its text beside it.
inline void SetClipboardHtml(const QByteArray& html, const QString& text = QString()) {
  auto* data = new QMimeData;
  if (!text.isNull()) data->setText(text);
  data->setData(QStringLiteral("text/html"), html);
  QApplication::clipboard()->setMimeData(data);
}

// A key press as the keyboard delivers it: to the widget with the focus, through the shortcut
// map and the editor's own claim on the key.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
  QWidget* target = QApplication::focusWidget();
  QVERIFY(target != nullptr);
  QTest::keyClick(target, key, modifiers);
}

inline const QString Greeting = QStringLiteral(
    "Welcome to Sorvane. Your friend when working with text files, e-mail, HTML files, etc.");

inline const QString EditingHint = QStringLiteral(
    "The text may be edited:     Cut: Ctrl-X,; Copy: Ctrl-C; Paste: Ctrl-V; Undo: Ctrl-Z.");

}  // namespace sorvane::testing
