// The Qt implementation of the platform layer.
#include "platform.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QSpacerItem>
#include <QWidget>
#include <cstdio>

namespace sorvane {

namespace {

// Narrower boxes leave window managers too little room for the title "Sorvane" beside their
// buttons. Pixels at 96 dpi; the screen's dpi scales them.
constexpr int MinimumBoxWidth = 240;
constexpr int BaseDpi = 96;

// What every box shares: plain text, and a spacer across the box's grid that holds it at least
// MinimumBoxWidth wide.
void PrepareBox(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);  // a file name in a message is never markup
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  const QMargins margins = grid->contentsMargins();
  const int width =
      MinimumBoxWidth * box.logicalDpiX() / BaseDpi - margins.left() - margins.right();
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

void Platform::ShowMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(ProductName), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  PrepareBox(box);
  box.exec();
}

void Platform::PrintError(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stderr);
  std::fflush(stderr);
}

bool Platform::AskYesNo(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(ProductName), text,
                  QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
  // Return (and Escape) answer No: nothing is overwritten by a key pressed in passing.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  PrepareBox(box);
  return box.exec() == QMessageBox::Yes;
}

void Platform::Beep() {
  QApplication::beep();
}

void Platform::SendKeystroke(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) return;
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(target, &release);
}

// Qt's own clipboard, which waits as long as it likes for a program that holds the clipboard;
// in-process (the offscreen platform, or this program's own text) it always answers at once.
Platform::TextRead Platform::ClipboardText() {
  return {true, QApplication::clipboard()->text()};
}

Platform::HtmlRead Platform::ClipboardHtml() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasHtml()) return {};
  return {true, data->data(QStringLiteral("text/html"))};
}

void Platform::ClearClipboard() {
  QApplication::clipboard()->clear();
}

bool Platform::ClipboardOwnedElsewhere() {
  return false;
}

void Platform::SetClipboardText(const QString& text) {
  QApplication::clipboard()->setText(text);
}

std::vector<std::string> Platform::Arguments() {
  return arguments_;
}

bool Platform::StartDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

}  // namespace sorvane
