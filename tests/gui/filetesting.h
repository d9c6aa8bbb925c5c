// Small helpers of the file tests: text between QString and the engine, and files as bytes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "qttext.h"
#include "text/text.h"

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

// A file whose name is given as bytes (it need not be UTF-8, which QFile cannot open).
inline void WriteNativeFile(const QByteArray& path, const QByteArray& bytes) {
  std::ofstream file(path.toStdString(), std::ios::binary);
  file.write(bytes.constData(), bytes.size());
  QVERIFY(file.good());
}

inline QByteArray ReadNativeFile(const QByteArray& path) {
  std::ifstream file(path.toStdString(), std::ios::binary);
  if (!file) return QByteArray("<unreadable>");
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Removes what a test made under names QDir cannot remove (names that are not UTF-8).
inline void RemoveNative(const QByteArray& path) {
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::path(path.toStdString()), error);
}

// Every entry of a directory, hidden ones included.
inline QStringList Entries(const QString& directory) {
  return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                   QDir::System);
}

}  // namespace sorvane::testing
