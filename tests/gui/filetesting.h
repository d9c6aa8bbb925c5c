// Small helpers of the file tests: text between QString and the engine, and files as bytes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>

#include "qttext.h"
#include "text.h"

namespace sorvane::testing {

inline QString Q(const Text& text) {
  return PlainQString(text);
}
inline Text T(const QString& text) {
  return PlainText(text);
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every entry of a directory, hidden ones included.
inline QStringList Entries(const QString& directory) {
  return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                   QDir::System);
}

}  // namespace sorvane::testing
