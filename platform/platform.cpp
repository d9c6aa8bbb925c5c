// The Qt implementation of the platform layer.
#include "platform.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QWidget>

namespace sorvane {

void Platform::ShowMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(ProductName), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);  // a file name in a message is never markup
  box.exec();
}

bool Platform::AskYesNo(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(ProductName), text,
                  QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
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

// Bounded by Qt itself: under X11 it gives up on a clipboard owner that does not answer and
// then returns "". With Qt 6.4 that takes about 15 s for an owner that answers nothing and about
// 5 s for one that names its formats but never sends the text.
QString Platform::ClipboardText() {
  return QApplication::clipboard()->text();
}

std::optional<QByteArray> Platform::ClipboardHtml() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasHtml()) return std::nullopt;
  return data->data(QStringLiteral("text/html"));
}

void Platform::ClearClipboard() {
  QApplication::clipboard()->clear();
}

void Platform::SetClipboardText(const QString& text) {
  QApplication::clipboard()->setText(text);
}

QStringList Platform::Arguments() {
  QStringList arguments = QApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  return arguments;
}

bool Platform::StartDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

}  // namespace sorvane
